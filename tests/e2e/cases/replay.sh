# Replays: a game played with real keys leaves a replay in the data folder
# that the simulator verifies with the score the game saved; `zeku --replay`
# plays it back to its result screen and saves nothing, says where an edited
# one goes its own way, and refuses a damaged file; a game quit midway is
# recorded too, and so is one the title handed over to on a tap of Escape; a
# replay folder that cannot be written costs only the replay.

ZEKU_SIM="$BUILD_DIR/zeku-sim"

# the_replay DIR: the one replay saved in DIR/replays.
the_replay() {
    local files=("$1"/replays/*.replay)
    [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || return 1
    echo "${files[0]}"
}

# verify REPLAY: zeku-sim --replay, from the source folder (its pictures).
verify() {
    (cd "$SOURCE_DIR" && "$ZEKU_SIM" --replay "$1" >"$WORK/verify.trace" 2>"$WORK/verify.err")
}

# One tap of Escape on the title of the game in $dir, then a look: true once
# play shows. A game that has ended left a replay if a tap quit the play a
# tap began (its play was not seen in time); without one, the tap was seen
# held over two frames, which quits from the title: the game starts again.
tapped_into_play() {
    if game_ended; then
        the_replay "$dir" >/dev/null && return 0
        start_game "$dir"
        wait_for_window
        poll 30 title_at_rest || return 1
    fi
    xdotool key --delay 8 Escape
    poll 1 play_scene_shown
}

run_case() {
    local dir replay
    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    start_play
    play_until_game_over
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
    replay=$(the_replay "$dir") || fail "the game leaves one replay in replays/ of the data folder"
    cp "$replay" "$WORK/played.replay"
    pass "the game leaves the replay $(basename "$replay")"
    local best
    best=$(best_score_in "$dir") || fail "the best-score pair is whole"
    check "the replay records game over with the score saved as the best ($best)" \
        [ "$(header outcome "$replay")" = game-over -a "$(header score "$replay")" = "$best" ]
    check "zeku-sim --replay verifies it (see $WORK/verify.err)" verify "$replay"
    check "... its trace ends at the replay's frame with the same score" \
        grep -q "^frame $(header frames "$replay") scene 2 score $best " "$WORK/verify.trace"
    quit_with_escape

    local pair
    pair=$(cat "$dir/data.txt" "$dir/data2.txt")
    start_game "$dir" --replay "$replay"
    played_back "zeku --replay"
    check "... writing no replay" the_replay "$dir"
    check "... and no best score" [ "$(cat "$dir/data.txt" "$dir/data2.txt")" = "$pair" ]

    # The first second played otherwise: the craft moves up instead.
    sed '10s/^[^#]*#/8*60 #/' "$WORK/played.replay" >"$WORK/edited.replay"
    start_game "$dir" --replay "$WORK/edited.replay"
    wait_for_window
    poll 30 grep -q "goes its own way from frame 60 on" "$GAME_DIR/stderr.txt" ||
        fail "zeku --replay says where an edited replay goes its own way"
    pass "zeku --replay says where an edited replay goes its own way"
    quit_with_escape

    head -n 12 "$WORK/played.replay" >"$WORK/cut.replay"
    (cd "$dir" && "$ZEKU" --replay "$WORK/cut.replay" >"$WORK/cut.out" 2>"$WORK/cut.err")
    local rc=$?
    check "a replay cut short is refused with exit code 2 (got $rc)" [ "$rc" -eq 2 ]
    check "... and one line on standard error that says why" \
        grep -qx "zeku: .*cut.replay: the file ends after .* pad values of the header's .* frames" "$WORK/cut.err"

    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    start_play
    steer Right 1
    quit_with_escape
    replay=$(the_replay "$dir") || fail "a game quit with Escape leaves a replay"
    cp "$replay" "$WORK/quit.replay"
    check "it records the quit" [ "$(header outcome "$replay")" = quit ]
    check "zeku-sim --replay verifies it (see $WORK/verify.err)" verify "$replay"

    # Escape seen down by the title hands over to play; let go before the next
    # frame, the game plays on. A tap both pressed and released between two
    # looks at the keys is not seen at all: it is tapped again.
    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    poll 30 tapped_into_play || fail "a tap of Escape on the title starts the play scene"
    pass "a tap of Escape on the title starts the play scene"
    steer Left 0.5
    quit_with_escape
    replay=$(the_replay "$dir") || fail "the game begun by a tap of Escape leaves a replay"
    check "it records the quit after some frames" \
        [ "$(header outcome "$replay")" = quit -a "$(header frames "$replay")" -gt 0 ]
    check "zeku-sim --replay verifies it (see $WORK/verify.err)" verify "$replay"

    dir=$(new_game_dir)
    : >"$dir/replays"
    start_game "$dir"
    wait_for_window
    start_play
    wait_for_game_over
    poll 30 title_at_rest || fail "with replays/ not a folder, the title returns after \"GAME OVER\""
    check "... the best score is saved all the same" best_score_in "$dir"
    check "... and standard error says why the replay is not" \
        grep -q "^zeku: the replay of this game is not saved" "$GAME_DIR/stderr.txt"
    quit_with_escape
}
