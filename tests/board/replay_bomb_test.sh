#!/usr/bin/env bash
# A real board meets runs whose pads claim ten million frames in a file of a
# hundred bytes, eight at once: each is refused with 400 and its reason, and
# the board's peak memory grows by no more than a few megabytes.
#   replay_bomb_test.sh ZEKU_BOARD ZEKU_SIM
set -uo pipefail
BOARD=$1 SIM=$2
source "$(dirname "$0")/board_harness.sh"
# Ten million pads would take 40 MB in each request's thread: under that for
# the eight, with room for the sanitizers' own bookkeeping of the requests
# (some 8 MB of it).
MAX_GROWTH_KIB=24576
SENT_AT_ONCE=8

use_database sqlite
start_board main --address-rate 0 --player-rate 0
URL=$URL_main
KEY=$(claim Bomber)

BOMB=$SCRATCH/bomb.replay
VERSION=$(sed -n 's/^game //p' tests/replays/sim_clear_seed1.replay)
printf 'zeku-replay 1\ngame %s\nseed 1\nframes 10000000\nscore 0\noutcome quit\ndate 2026-12-14T10:00:00+0000\nbest no\n\n0*10000000\n' \
    "$VERSION" >"$BOMB"

peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$PID_main/status"; }

# One first, so that the threads and caches any request warms are counted
# before the measure starts.
submit "$KEY" "$BOMB"
expect_status 400 "a run claiming ten million frames"
[[ $(field .error) == *"runs past frame 60, where a state hash is due"* ]] ||
    fail "the reason names the run: $BODY"

before=$(peak_kib)
curls=()
for ((k = 0; k < SENT_AT_ONCE; ++k)); do
    curl -s -o "$SCRATCH/answer$k" -w '%{http_code}' -X POST -H "Authorization: Bearer $KEY" \
        --data-binary @"$BOMB" "$URL/api/v1/runs" >"$SCRATCH/status$k" &
    curls+=($!)
done
wait "${curls[@]}"
after=$(peak_kib)
for ((k = 0; k < SENT_AT_ONCE; ++k)); do
    [ "$(cat "$SCRATCH/status$k")" = 400 ] ||
        fail "bomb $k: status $(cat "$SCRATCH/status$k"), expected 400 ($(cat "$SCRATCH/answer$k"))"
done
echo "peak memory: $before KiB before $SENT_AT_ONCE bombs at once, $after KiB after"
((after - before <= MAX_GROWTH_KIB)) ||
    fail "the board's peak memory grew by $((after - before)) KiB (at most $MAX_GROWTH_KIB)"
echo "PASS"
