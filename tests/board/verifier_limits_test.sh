#!/usr/bin/env bash
# The verifier processes, on SQLite or on a PostgreSQL reached with a
# password in its URL:
#   verifier_limits_test.sh sqlite|postgres ZEKU_BOARD ZEKU_SIM
#   their command lines and environments show neither the database nor its
#   password (ps shows every user the command lines); a verifier made to
#   stall on its run is ended
#   and started again, and after three such tries the run is refused with
#   "the verifier ran out of time"
set -uo pipefail
KIND=$1 BOARD=$2 SIM=$3
source "$(dirname "$0")/board_harness.sh"

use_database "$KIND"
# The scratch server trusts its socket: the password is never asked for,
# but it is in the URL as an operator's would be.
SECRET=VerifierSecret42
if [ "$KIND" = postgres ]; then
    DB_URL=${DB_URL/postgresql:\/\/zeku@/postgresql://zeku:$SECRET@}
    [[ $DB_URL == *":$SECRET@"* ]] || fail "a password in the URL: $DB_URL"
fi

ZEKU_BOARD_TEST_VERIFIER_STALL=1 start_board main --workers 2 --lease 10 --address-rate 0 \
    --player-rate 0
URL=$URL_main
await_verifiers "$PID_main" 2
for pid in "${VERIFIERS[@]}"; do
    tr '\0' ' ' <"/proc/$pid/cmdline" >"$SCRATCH/cmdline"
    grep -q -e "$SECRET" -e "$SCRATCH" -e postgresql -e --database "$SCRATCH/cmdline" &&
        fail "verifier $pid's command line shows the database: $(cat "$SCRATCH/cmdline")"
    tr '\0' '\n' <"/proc/$pid/environ" | grep -q -e "$SECRET" -e "$SCRATCH" &&
        fail "verifier $pid's environment still holds the database's address"
done

# Every try stalls: each is ended past its bound (2 s for a short run), the
# verifier started again, and the third try refuses the run.
KEY=$(claim Stalled)
submit "$KEY" tests/replays/sim_idle_seed1.replay
expect_status 202 "a run for the stalling verifiers"
RUN=$(field .id)
settled "$RUN"
[ "$(field .status)" = refused ] && [ "$(field .error)" = "the verifier ran out of time" ] ||
    fail "refused once three tries ran out of time: $BODY $(cat "$SCRATCH/main.log")"
[ "$(grep -c "run $RUN: out of time" "$SCRATCH/main.log")" = 3 ] ||
    fail "three tries ended: $(grep "out of time" "$SCRATCH/main.log")"
restarted() { curl -fs "$URL/metrics" | grep -q 'zeku_board_verifier_restarts_total 3'; }
wait_for 30 "three verifiers started again" restarted
refused_for_time() {
    curl -fs "$URL/metrics" | grep -qF 'zeku_board_runs_refused_total{reason="time"} 1'
}
wait_for 10 "the refusal counted by its kind" refused_for_time
api GET "$URL/api/v1/health"
expect_status 200 "the board healthy, its verifiers running again"
kill -TERM "$PID_main"
wait "$PID_main" || fail "the board's exit status $? on SIGTERM"
echo "board verifier limits: passed"
