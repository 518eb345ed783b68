#!/usr/bin/env bash
# Runs zeku-sim once and checks one thing about the run.
#   check_sim.sh outcome SIM "EXPECTED LAST FRAME LINE" [sim options...]
#       exit 0, and the trace ends with the frame whose header line is given
#   check_sim.sh stdin SIM "EXPECTED LAST FRAME LINE" PADFILE [sim options...]
#       as outcome, with the pad script read from standard input (--input -)
#   check_sim.sh golden SIM GOLDEN_FILE [sim options...]
#       the whole trace equals the golden file
#   check_sim.sh malformed SIM [sim options...]
#       exit 2, nothing on standard output, one line on standard error
#   check_sim.sh png SIM [sim options...]
#       --png writes a 640 x 480 PNG
#   check_sim.sh sounds SIM "FRAME EVENT|..." [sim options...]
#       with --sounds the trace is the one without plus its sound lines; the
#       music changes and the boss's destruction come at the frames given
#       (the frame number of the header line before them)
#   check_sim.sh same_trace SIM REPLAY
#       --replay REPLAY prints the trace of --seed S --input PADS --frames N,
#       with the replay's seed, pads (the lines after the header) and frames
#   check_sim.sh replay SIM FILE STATUS "REASON"
#       --replay FILE exits with STATUS; for a refusal (STATUS not 0) standard
#       error is one line holding REASON
set -uo pipefail

mode=$1
sim=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check_last_frame() {
    local status=$1 expected=$2
    [ "$status" -eq 0 ] || fail "exit code $status"
    local last_header
    last_header=$(grep '^frame ' "$scratch/out" | tail -n 1)
    [ "$last_header" = "$expected" ] || fail "last frame '$last_header', expected '$expected'"
}

case $mode in
outcome)
    expected=$1
    shift
    "$sim" "$@" >"$scratch/out"
    check_last_frame $? "$expected"
    ;;
stdin)
    expected=$1
    pads=$2
    shift 2
    "$sim" --input - "$@" <"$pads" >"$scratch/out"
    check_last_frame $? "$expected"
    ;;
golden)
    golden=$1
    shift
    "$sim" "$@" >"$scratch/out" || fail "exit code $?"
    diff -u "$golden" "$scratch/out" >&2 || fail "trace differs from $golden"
    ;;
malformed)
    "$sim" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 2 ] || fail "exit code $status, expected 2"
    [ ! -s "$scratch/out" ] || fail "something on standard output"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "standard error is not one line: $(cat "$scratch/err")"
    ;;
png)
    "$sim" "$@" --png "$scratch/shot.png" >/dev/null || fail "exit code $?"
    # The signature, then the IHDR chunk with width 640 and height 480.
    header=$(head -c 24 "$scratch/shot.png" | od -An -tx1 | tr -d ' \n')
    [ "$header" = "89504e470d0a1a0a0000000d4948445200000280000001e0" ] ||
        fail "not a 640 x 480 PNG: $header"
    ;;
sounds)
    expected=$1
    shift
    "$sim" "$@" >"$scratch/plain" || fail "exit code $?"
    "$sim" "$@" --sounds >"$scratch/out" || fail "exit code $? with --sounds"
    grep -vE '^(sound|music) ' "$scratch/out" | diff -u "$scratch/plain" - >&2 ||
        fail "--sounds changes more than its own lines"
    events=$(awk '/^frame / {frame = $2} /^music |^sound boss_destroyed/ {print frame, $0}' \
        "$scratch/out" | paste -sd'|')
    [ "$events" = "$expected" ] || fail "music and boss events '$events', expected '$expected'"
    grep -q '^sound player_shot$' "$scratch/out" || fail "no player_shot sound"
    ;;
same_trace)
    replay=$1
    seed=$(sed -n 's/^seed //p' "$replay")
    frames=$(sed -n 's/^frames //p' "$replay")
    sed '1,/^$/d' "$replay" >"$scratch/pads"
    "$sim" --replay "$replay" >"$scratch/replayed" || fail "--replay: exit code $?"
    "$sim" --seed "$seed" --frames "$frames" --input "$scratch/pads" >"$scratch/out" ||
        fail "--input: exit code $?"
    cmp -s "$scratch/replayed" "$scratch/out" || fail "the traces differ"
    ;;
replay)
    file=$1
    expected_status=$2
    reason=$3
    "$sim" --replay "$file" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq "$expected_status" ] ||
        fail "exit code $status, expected $expected_status: $(cat "$scratch/err")"
    if [ "$expected_status" -eq 0 ]; then
        [ ! -s "$scratch/err" ] || fail "something on standard error: $(cat "$scratch/err")"
    else
        [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "standard error is not one line: $(cat "$scratch/err")"
        grep -qF -- "$reason" "$scratch/err" || fail "the reason is not '$reason': $(cat "$scratch/err")"
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
