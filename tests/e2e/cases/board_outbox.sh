# The score board's outbox across runs of the game: a game killed with
# SIGKILL right after a game ends sends that run at the next start; a file
# the board refuses for good is set aside with its reason, shown in the
# options too; a name that another key holds sends nothing and says why; so
# does a board at a plain http:// address elsewhere, in the options too; with
# the board switched off the game opens no network socket at all.

source "$E2E_DIR/board.sh"

# child_game PID: the game started by PID is running.
child_game() {
    pgrep -P "$1" -x zeku >/dev/null
}

# options_note NAME: F1 opens the options, their note line holds text (kept
# as the screenshot NAME), and F1 closes them again.
options_note() {
    xdotool key F1
    poll 30 options_shown || fail "F1 opens the options"
    cp "$(shot options)" "$(shot "$1")"
    local yellow
    yellow=$(pixels count "$(shot "$1")" 56,412,600,432 255,224,64)
    xdotool key F1
    poll 30 not options_shown || fail "F1 closes the options"
    [ "$yellow" -ge 100 ]
}

run_case() {
    local dir replay score
    board_settings "Killed Player"
    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    start_play
    play_until_game_over
    poll 30 outbox_holds "$dir" 1 || fail "with no board answering, the ended game waits in the outbox"
    kill -KILL "$GAME_PID"
    wait_for_exit 10 || fail "SIGKILL ends the game"
    pass "the game killed with SIGKILL right after the game ended"
    replay=$(newest_replay "$dir")
    score=$(header score "$replay")
    check "the run kept in the outbox is the replay saved ($score points)" \
        cmp -s "$replay" "$(find "$dir/outbox" -name '*.replay')"

    # Damaged, and the oldest: sent first.
    echo "not a replay" >"$dir/outbox/2026-01-01_00-00-00_score-5.replay"
    start_board
    start_game "$dir"
    wait_for_window
    poll 30 test -f "$dir/outbox/refused/2026-01-01_00-00-00_score-5.replay" ||
        fail "a file the board refuses moves to outbox/refused/"
    check "... with the board's reason in one line on standard error" \
        grep -qx "zeku: the board refuses the run 2026-01-01_00-00-00_score-5.replay: .*; it is kept in outbox/refused/" \
        "$GAME_DIR/stderr.txt"
    poll 60 run_verified 1 || fail "the next start sends the run the kill left in the outbox"
    check "... with its score ($(run_field 1 score))" [ "$(run_field 1 score)" = "$score" ]
    poll 10 outbox_holds "$dir" 0 || fail "... and empties the outbox"
    pass "the next start sends that run and empties the outbox"
    options_note options_refused_run || fail "the options' note line shows the board's refusal"
    pass "the options' note line shows the board's refusal"
    quit_with_escape

    local held
    held=$(curl -sf -X POST -d '{"name": "Held"}' "$BOARD/api/v1/players" | jq -r .key) &&
        [ -n "$held" ] || fail "another player claims the name Held"
    dir=$(new_game_dir)
    mkdir "$dir/outbox"
    cp "$SOURCE_DIR/tests/replays/sim_clear_seed1.replay" "$dir/outbox/2026-12-14_10-00-00_score-128.replay"
    start_game "$dir" --board "$BOARD" --name Held
    wait_for_window
    poll 30 grep -q "^zeku: the name \"Held\" is held by another key on the board at $BOARD: nothing is sent, the runs stay in the outbox; if the name is yours, bring it to this device with a link code" \
        "$GAME_DIR/stderr.txt" || fail "a name another key holds: one line on standard error says so"
    pass "a name another key holds: one line on standard error says so"
    check "... the run stays in the outbox" outbox_holds "$dir" 1
    check "... and is not on the board" no_run 2
    # The options show the name the command line chose for this run, which
    # the settings do not keep: "Held (this run)", not "Held" alone.
    xdotool key F1
    poll 30 options_shown || fail "F1 opens the options"
    cp "$(shot options)" "$(shot options_command_line)"
    local name
    name=$(pixels count "$(shot options_command_line)" 300,301,616,321 255,255,255)
    check "... which show the name of the command line, for this run ($name white pixels)" \
        [ "$name" -ge 250 ]
    # The name is the player's on another device: a link code from there,
    # typed in the options, brings it here, and the worker sends again.
    local code
    code=$(curl -sf -X POST -H "Authorization: Bearer $held" "$BOARD/api/v1/me/links" | jq -r .code)
    xdotool key Up Up Return
    xdotool type "$code"
    xdotool key Return
    poll 30 grep -qx 'name = Held' "$XDG_CONFIG_HOME/zeku/settings.ini" ||
        fail "a link code typed in the options brings the name Held here"
    local key
    key=$(tr -d '\n' <"$dir/board-key")
    check "... with a key of this game's own" \
        [ "$(curl -sf -H "Authorization: Bearer $key" "$BOARD/api/v1/me" | jq -r .name)" = Held ]
    poll 30 outbox_holds "$dir" 0 || fail "... and the run waiting goes from the outbox"
    pass "a link code typed in the options brings the name held elsewhere"
    xdotool key Escape
    poll 30 title_at_rest || fail "Escape closes the options"
    quit_with_escape

    # A board elsewhere at a plain http:// address would get the key in the
    # clear: nothing is sent, standard error and the options say why.
    local far=http://192.0.2.7:8650
    dir=$(new_game_dir)
    start_game "$dir" --board "$far" --name Far
    wait_for_window
    poll 30 grep -qx "zeku: the board at $far would get the player's key unencrypted: .*" \
        "$GAME_DIR/stderr.txt" || fail "a plain http:// board elsewhere: one line on standard error says why"
    pass "a plain http:// board elsewhere is refused with one line on standard error"
    check "... nothing is sent and no key is made" [ ! -e "$dir/board-key" ]
    board_settings "Far"
    sed -i "s|^url = .*|url = $far|" "$XDG_CONFIG_HOME/zeku/settings.ini"
    quit_with_escape
    start_game "$dir"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    options_note options_plain_http || fail "the options' note line says why nothing is sent"
    pass "the options' note line says why nothing is sent"
    quit_with_escape

    # Switched off, as a player who changed nothing has it: strace from
    # outside sees every socket the game and its threads open.
    rm -f "$XDG_CONFIG_HOME/zeku/settings.ini"
    dir=$(new_game_dir)
    # (LeakSanitizer cannot work under ptrace: in the sanitizer build the
    # leak check is left to the other cases.)
    (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec strace -f -qq \
        -e trace=socket,connect -o "$WORK/strace.txt" "$ZEKU" >stdout.txt 2>stderr.txt) &
    local tracer=$!
    track "$tracer"
    GAME_DIR=$dir
    poll 30 child_game "$tracer" || fail "the game starts under strace"
    GAME_PID=$(pgrep -P "$tracer" -x zeku)
    wait_for_window
    start_play
    play_until_game_over
    poll 30 title_at_rest || fail "switched off, the game plays to its end and back to the title"
    hold_until Escape "Escape ends the game within 30 s" game_ended
    wait "$tracer"
    local rc=$?
    check "... and ends with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
    check "strace saw the game connect to its display" grep -q 'socket(AF_UNIX' "$WORK/strace.txt"
    check "switched off, the game opens no network socket" not grep -q 'socket(AF_INET' "$WORK/strace.txt"
    check "... and makes no outbox" [ ! -e "$dir/outbox" -a ! -e "$dir/board-key" ]
}
