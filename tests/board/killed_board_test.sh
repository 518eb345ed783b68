#!/usr/bin/env bash
# Two board processes on one PostgreSQL; one is killed outright while its
# verifier is in the middle of a run. Nothing is lost: the run's lease runs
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
mapfile -t DOOMED_VERIFIERS < <(pgrep -P "$PID_doomed")
[ "${#DOOMED_VERIFIERS[@]}" = 2 ] || fail "two verifiers, found ${DOOMED_VERIFIERS[*]}"
kill -STOP "${DOOMED_VERIFIERS[@]}"

# The same game sent at distinct times: distinct files, one verdict.
KEY=$(claim Ann)
for k in $(seq 1 $RUNS); do
    sed "s/^date .*/date 2026-12-14T10:00:$(printf %02d "$k")+0000/" \
        tests/replays/sim_clear_seed1.replay >"$SCRATCH/run$k.replay"
    submit "$KEY" "$SCRATCH/run$k.replay"
    expect_status 202 "run $k"
done

# One verifier of the doomed board let go until it holds a run, and frozen
# in the middle of it.
VERIFIER=${DOOMED_VERIFIERS[0]}
held_by_verifier() {
    kill -CONT "$VERIFIER"
    sql "SELECT 1 FROM runs LIMIT 0" >/dev/null
    kill -STOP "$VERIFIER"
    HELD=$(sql "SELECT id FROM runs WHERE status = 'pending' AND lease_token LIKE '%:$VERIFIER:%'")
    [ -n "$HELD" ]
}
wait_for 30 "run held by verifier $VERIFIER" held_by_verifier

start_board survivor --workers 2 --address-rate 0 --player-rate 0
kill -KILL "$PID_doomed"
wait "$PID_doomed" 2>/dev/null
verifiers_gone() { ! kill -0 "${DOOMED_VERIFIERS[@]}" 2>/dev/null; }
wait_for 10 "end of the killed board's verifiers" verifiers_gone

all_done() { [ "$(sql "SELECT COUNT(*) FROM runs WHERE status = 'pending'")" = 0 ]; }
wait_for 60 "verdict on every run" all_done
[ "$(sql "SELECT COUNT(*) FROM runs WHERE status = 'verified' AND score = 128 AND frames = 2888")" = $RUNS ] ||
    fail "every run verified: $(sql "SELECT id, status, score, error FROM runs")"
[ "$(sql "SELECT attempts FROM runs WHERE id = $HELD")" = 2 ] ||
    fail "run $HELD taken again once its lease ran out"
# Each run's verdict written by one verifier, once, in one board's log.
for id in $(sql "SELECT id FROM runs"); do
    count=$(cat "$SCRATCH/doomed.log" "$SCRATCH/survivor.log" | grep -c "run $id verified")
    [ "$count" = 1 ] || fail "run $id verified $count times"
done
grep -q "run $HELD verified" "$SCRATCH/survivor.log" || fail "the survivor verified run $HELD"
echo "killed board: passed"
