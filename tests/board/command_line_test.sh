#!/usr/bin/env bash
# zeku-board's command line as an operator meets it: each refusal exits 2 with
# its reason and the usage of the part it was for (the server's or
# moderate's), before anything is opened; --help answers on standard output.
#   command_line_test.sh ZEKU_BOARD
set -uo pipefail
BOARD=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# STATUS FIRST-LINE-OF-STDERR USAGE-LINE -- ARGUMENTS
while IFS='|' read -r status reason usage arguments; do
    # shellcheck disable=SC2086
    "$BOARD" $arguments >"$out" 2>"$err"
    code=$?
    [ "$code" = "$status" ] || fail "$arguments: exit $code, expected $status ($(cat "$err"))"
    [ "$(head -n 1 "$err")" = "$reason" ] || fail "$arguments: $(head -n 1 "$err")"
    grep -qx "$usage" "$err" || fail "$arguments: not the usage '$usage': $(cat "$err")"
    [ ! -s "$out" ] || fail "$arguments: wrote to standard output"
done <<'CASES'
2|zeku-board: unknown option 'moderation'|usage: zeku-board \[--listen .*|moderation log
2|zeku-board: bad value '0' for --workers|usage: zeku-board \[--listen .*|--workers 0
2|zeku-board: --listen needs a value ADDRESS:PORT|usage: zeku-board \[--listen .*|--listen
2|zeku-board moderate: --database needs a value URL|usage: zeku-board moderate .*|moderate log --database
2|zeku-board moderate: --lease cannot go with moderate|usage: zeku-board moderate .*|--lease 5 moderate log
2|zeku-board moderate: unknown action '--lease'|usage: zeku-board moderate .*|moderate --lease 5 log
CASES

for part in "" moderate; do
    # shellcheck disable=SC2086
    "$BOARD" $part --help >"$out" 2>"$err" || fail "$part --help: exit $?"
    if ! grep -q "^usage: zeku-board ${part:+$part }" "$out" || [ -s "$err" ]; then
        fail "$part --help: $(cat "$out" "$err")"
    fi
done
echo "zeku-board's command line: passed"
