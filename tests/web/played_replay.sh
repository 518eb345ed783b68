# The replay of the game just played, read out of the browser's storage:
#   check_played_replay HOW PLACES
# zeku-sim verifies it, and its trace shows the craft in at least PLACES
# places and firing. HOW says how it was played ("by touch").
check_played_replay() {
    local how=$1 least=$2 replays replay
    replays=$(driver list "$DATA/replays") && replay=${replays%% *} &&
        driver read "$DATA/replays/$replay" "$WORK/$replay" >/dev/null || fail "the browser kept the game's replay"
    "$ZEKU_SIM" --replay "$WORK/$replay" >"$WORK/replay_trace.txt" 2>"$WORK/replay_check.txt"
    local status=$?
    check "zeku-sim verifies the replay of the game played $how (status $status: $(head -c 200 "$WORK/replay_check.txt"))" \
        [ $status -eq 0 ]
    local places shots
    places=$(grep '^player ' "$WORK/replay_trace.txt" | cut -d' ' -f2,3 | sort -u | wc -l)
    shots=$(grep -c '^PlayerShots ' "$WORK/replay_trace.txt")
    check "its trace shows the craft moved ($places places) and fired ($shots shot lines)" \
        [ "$places" -ge "$least" ] && [ "$shots" -ge 100 ]
}
