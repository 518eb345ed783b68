#!/usr/bin/env bash
# Two board processes on one PostgreSQL; one is killed outright while its
# verifiers are in the middle of their runs. Nothing is lost: the run's lease runs
# out, the other board verifies it, and every run sent is verified once.
#   killed_board_test.sh ZEKU_BOARD ZEKU_SIM
set -uo pipefail
BOARD=$1 SIM=$2
source "$(dirname "$0")/board_harness.sh"
RUNS=30

use_database postgres
sql() { psql "$DB_URL" -Atc "$1"; }

start_board doomed --workers 2 --lease 3 --address-rate 0 --player-rate 0 --pending-cap 1000
URL=$URL_doomed
await_verifiers "$PID_doomed" 2
DOOMED_VERIFIERS=("${VERIFIERS[@]}")

# The database holds back every verdict of the doomed board: each of its
# verifiers takes a run and then waits inside its write, lease held, until
# the board is killed. Observable, and never a race with the verifier.
sql "CREATE FUNCTION hold_verdict() RETURNS trigger LANGUAGE plpgsql AS
     \$\$ BEGIN PERFORM pg_sleep(600); RETURN NEW; END \$\$"
sql "CREATE TRIGGER hold_verdict BEFORE UPDATE ON runs FOR EACH ROW
     WHEN (OLD.status = 'pending' AND NEW.status <> 'pending') EXECUTE FUNCTION hold_verdict()"
# One game sent again and again: the verdicts of one play take turns at its
# lock, so one verifier waits in its write, the other for the lock.
HELD_WAITS="wait_event IN ('PgSleep', 'advisory')"
held_writes() { sql "SELECT COUNT(*) FROM pg_stat_activity WHERE $HELD_WAITS"; }

# The same game sent at distinct times: distinct files, one verdict.
KEY=$(claim Ann)
for k in $(seq 1 $RUNS); do
    sed "s/^date .*/date 2026-12-14T10:00:$(printf %02d "$k")+0000/" \
        tests/replays/sim_clear_seed1.replay >"$SCRATCH/run$k.replay"
    submit "$KEY" "$SCRATCH/run$k.replay"
    expect_status 202 "run $k"
done

both_held() { [ "$(held_writes)" = 2 ]; }
wait_for 60 "verdict held for each of the doomed board's verifiers" both_held
mapfile -t HELD < <(sql "SELECT run_id FROM queue WHERE lease_token IS NOT NULL")
[ "${#HELD[@]}" = 2 ] || fail "two runs leased by the doomed board, found ${HELD[*]}"

kill -KILL "$PID_doomed"
wait "$PID_doomed" 2>/dev/null
verifiers_gone() { ! kill -0 "${DOOMED_VERIFIERS[@]}" 2>/dev/null; }
wait_for 10 "end of the killed board's verifiers" verifiers_gone
# The database ends the dead verifiers' sessions, their writes undone.
sql "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE $HELD_WAITS" >/dev/null
none_held() { [ "$(held_writes)" = 0 ]; }
wait_for 30 "end of the held writes" none_held
sql "DROP TRIGGER hold_verdict ON runs"
for id in "${HELD[@]}"; do
    [ "$(sql "SELECT attempts FROM queue WHERE run_id = $id")" = 1 ] ||
        fail "run $id still queued, leased once, once the killed board's writes are undone"
done

start_board survivor --workers 2 --address-rate 0 --player-rate 0
all_done() { [ "$(sql "SELECT COUNT(*) FROM runs WHERE status = 'pending'")" = 0 ]; }
wait_for 60 "verdict on every run" all_done
[ "$(sql "SELECT COUNT(*) FROM runs WHERE status = 'verified' AND score = 128 AND frames = 2888")" = $RUNS ] ||
    fail "every run verified: $(sql "SELECT id, status, score, error FROM runs")"
for id in "${HELD[@]}"; do
    grep -q "run $id verified" "$SCRATCH/survivor.log" ||
        fail "run $id taken again by the survivor once its lease ran out"
done
# Each run's verdict written by one verifier, once, in one board's log.
for id in $(sql "SELECT id FROM runs"); do
    count=$(cat "$SCRATCH/doomed.log" "$SCRATCH/survivor.log" | grep -c "run $id verified")
    [ "$count" = 1 ] || fail "run $id verified $count times"
done
echo "killed board: passed"
