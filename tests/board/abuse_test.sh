#!/usr/bin/env bash
# The board leaned on from the loopback, as an attacker would, on SQLite:
#   abuse_test.sh ZEKU_BOARD ZEKU_SIM
# Each case says what the board must answer and what must not happen:
#   slow headers dripping     the health check answers meanwhile; each is cut
#                             within 10 s of its first byte, unanswered
#   idle connections flooding those past the caps are closed at once, the
#                             rest after 5 s idle; others still answered
#   control characters        the log holds the request on one line, escaped,
#                             and every byte past ASCII too
#   every route               nosniff and a Content-Security-Policy
#   /metrics                  the loopback sees the key series
#   no verifier running       health answers 503 with the reason, until the
#                             supervisor has started one again
#   a rate under one a burst  the first request and the first run go through
set -uo pipefail
BOARD=$1 SIM=$2
source "$(dirname "$0")/board_harness.sh"
CLIENTS="python3 $HERE/abuse_clients.py"
REPLAY=tests/replays/sim_idle_seed1.replay

use_database sqlite
start_board main --workers 1 --address-rate 0 --player-rate 0.05 \
    --connections-per-address 50 --max-connections 80
URL=$URL_main PORT=${URL_main##*:}

# A health check within 3 s, from another loopback address.
prompt_health() {
    curl -fs --max-time 3 --interface "${1:-127.0.0.1}" "$URL/api/v1/health" >/dev/null
}

# Slow headers: 45 connections (the old server had 8 threads), a byte every
# 2 s each.
$CLIENTS drip "$PORT" 45 >"$SCRATCH/drip.json" &
DRIP=$!
wait_for 10 "45 dripping connections open" \
    bash -c "[ \$(ss -Htn state established \"( dport = :$PORT )\" | wc -l) -ge 45 ]"
for _ in 1 2 3 4 5; do
    prompt_health 127.0.0.2 || fail "health check while 45 connections drip"
done
wait "$DRIP"
jq -e '(.lasted | all(. != null and . < 20)) and (.answered | all(. == 0))' \
    "$SCRATCH/drip.json" >/dev/null || fail "dripping headers cut unanswered by 10 s: $(cat "$SCRATCH/drip.json")"

# Idle floods: past 50 from one address the rest are closed at once; past 80
# in all, from any address.
$CLIENTS flood "$PORT" 127.0.0.1 70 >"$SCRATCH/flood1.json" &
FLOOD=$!
wait_for 30 "the flood's first report" test -s "$SCRATCH/flood1.json"
[ "$(head -n 1 "$SCRATCH/flood1.json" | jq -c .)" = '{"closed":20,"kept":50}' ] ||
    fail "50 kept from one address: $(cat "$SCRATCH/flood1.json")"
prompt_health 127.0.0.3 || fail "health from another address during the flood"
$CLIENTS flood "$PORT" 127.0.0.4 40 >"$SCRATCH/flood2.json"
[ "$(head -n 1 "$SCRATCH/flood2.json" | jq -c .)" = '{"closed":10,"kept":30}' ] ||
    fail "80 kept in all: $(cat "$SCRATCH/flood2.json")"
wait "$FLOOD"
tail -n 1 "$SCRATCH/flood1.json" | jq -e '.still_open == 0 and .longest < 10' >/dev/null ||
    fail "idle connections closed after 5 s: $(cat "$SCRATCH/flood1.json")"
prompt_health || fail "health once the flood is over"

# A path that would write a line of its own into the log.
forged='127.0.0.1 "GET /forged" 200 0'
curl -s -o /dev/null "$URL/api/v1/x%0A${forged// /%20}" || fail "the forging request"
curl -s -o /dev/null "$URL/api/v1/x%0D%1B%5B2J%22" || fail "escape codes"
wait_for 10 "the forging request in the log" grep -q 'x\\x0a127' "$SCRATCH/main.log"
grep -q '^127.0.0.1 "GET /forged' "$SCRATCH/main.log" && fail "a forged line in the log"
grep -qF '"GET /api/v1/x\x0a127.0.0.1 \x22GET /forged\x22 200 0" 404' "$SCRATCH/main.log" ||
    fail "the forging request on one line, escaped"
grep -q $'\x1b' "$SCRATCH/main.log" && fail "an escape code reached the log"
grep -qF '/api/v1/x\x0d\x1b[2J\x22"' "$SCRATCH/main.log" || fail "escape codes shown escaped"
# A C1 control (CSI) and a right-to-left override: every byte past ASCII escaped.
curl -s -o /dev/null "$URL/api/v1/y%C2%9B2J%E2%80%AEtxt.exe" || fail "the non-ASCII request"
wait_for 10 "the non-ASCII request in the log" grep -qF '"GET /api/v1/y\xc2\x9b2J\xe2\x80\xaetxt.exe" 404' "$SCRATCH/main.log"
LC_ALL=C grep -q $'[\x80-\xff]' "$SCRATCH/main.log" && fail "a byte past ASCII reached the log"

# The rate under one a burst: a player's first run goes through at 0.05 a second.
KEY=$(claim Slow)
submit "$KEY" "$REPLAY"
expect_status 202 "the first run at --player-rate 0.05"
RUN=$(field .id)
submit "$KEY" "$REPLAY"
expect_status 429 "a second run at once"
settled "$RUN"

# The headers on every route, and on the server's own refusals.
head -c 70000 /dev/zero >"$SCRATCH/large"
while read -r method path data; do
    data=${data:-}
    curl -s -o /dev/null -D "$SCRATCH/headers" -X "$method" ${data:+--data-binary "$data"} \
        -H "Authorization: Bearer $KEY" "$URL$path"
    grep -qi '^x-content-type-options: nosniff' "$SCRATCH/headers" &&
        grep -qi "^content-security-policy: default-src 'self'" "$SCRATCH/headers" ||
        fail "$method $path: the security headers ($(cat "$SCRATCH/headers"))"
done <<EOT
GET /
GET /board.js
GET /api/v1/health
GET /api/v1/board
GET /api/v1/runs/$RUN
GET /api/v1/runs/$RUN/replay
GET /metrics
GET /nothing/here
PUT /api/v1/board
POST /api/v1/players {"name":"Headers"}
POST /api/v1/seeds @/dev/null
POST /api/v1/runs @$SCRATCH/large
DELETE /api/v1/players/Nobody
EOT

# The metrics, from the loopback.
curl -fs "$URL/metrics" >"$SCRATCH/metrics" || fail "/metrics from the loopback"
for series in 'zeku_board_requests_total{method="GET",route="/api/v1/health",status="200"}' \
    'zeku_board_requests_total{method="POST",route="/api/v1/runs",status="429"} 1' \
    'zeku_board_runs_received_total 1' 'zeku_board_runs_verified_total 1' \
    'zeku_board_runs_refused_total{reason="state"} 0' 'zeku_board_pending_runs 0' \
    'zeku_board_oldest_pending_run_age_seconds 0' 'zeku_board_verification_seconds_count 1' \
    'zeku_board_open_connections 1' 'zeku_board_verifiers_running 1' \
    'zeku_board_verifier_restarts_total 0'; do
    grep -qF "$series" "$SCRATCH/metrics" || fail "/metrics has $series: $(cat "$SCRATCH/metrics")"
done

# No verifier: killed twice, each time health says so until another runs.
healthy() { api GET "$URL/api/v1/health" && [ "$STATUS" = 200 ]; }
unhealthy() { api GET "$URL/api/v1/health" && [ "$STATUS" = 503 ]; }
for round in 1 2; do
    kill -9 "$(pgrep -P "$PID_main")"
    wait_for 10 "health 503 with the verifier dead (round $round)" unhealthy
    [[ $(field .error) == *verifier* ]] || fail "503 names the verifiers: $BODY"
    wait_for 20 "a verifier started again (round $round)" healthy
done
curl -fs "$URL/metrics" | grep -qF 'zeku_board_verifier_restarts_total 2' ||
    fail "two restarts counted"
kill -TERM "$PID_main"
wait "$PID_main" || fail "the board's exit status $? on SIGTERM after all that"
echo "board abuse: passed"
