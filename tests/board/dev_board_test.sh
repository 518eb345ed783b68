#!/usr/bin/env bash
# ./dev board as an operator meets it: a port another board holds is named at
# once, before anything is installed or built, and a malformed address is
# refused the same way.
#   dev_board_test.sh ZEKU_BOARD
set -uo pipefail
BOARD=$1
source "$(dirname "$0")/board_harness.sh"

use_database sqlite
start_board held
port=${URL_held##*:}

./dev board --listen "127.0.0.1:$port" >"$SCRATCH/out" 2>"$SCRATCH/err"
status=$?
[ "$status" -eq 1 ] || fail "a taken port: exit status $status, expected 1"
grep -q "^127.0.0.1:$port is taken" "$SCRATCH/err" || fail "a taken port is not named: $(cat "$SCRATCH/err")"
[ "$(wc -l <"$SCRATCH/err")" -eq 1 ] || fail "more than the one line: $(cat "$SCRATCH/err")"
[ ! -s "$SCRATCH/out" ] || fail "something was set up or built first: $(head -n 3 "$SCRATCH/out")"
answers "$URL_held" || fail "the board holding the port stopped answering"

for listen in nonsense 127.0.0.1: 127.0.0.1:http; do
    ./dev board --listen "$listen" >"$SCRATCH/out" 2>"$SCRATCH/err"
    status=$?
    [ "$status" -eq 2 ] || fail "--listen $listen: exit status $status, expected 2"
    grep -q "^--listen takes ADDRESS:PORT" "$SCRATCH/err" || fail "--listen $listen: $(cat "$SCRATCH/err")"
    [ ! -s "$SCRATCH/out" ] || fail "--listen $listen: something was set up or built first"
done
echo "./dev board names a taken port and a malformed address before building"
