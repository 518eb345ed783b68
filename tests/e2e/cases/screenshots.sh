# Not a test: saves docs/title.png, docs/play.png and docs/options.png from
# the game's window, for the README. Run by `./dev screenshots`.

run_case() {
    open_game
    poll 30 title_at_rest || fail "the title comes to rest"
    cp "$(shot title)" "$SOURCE_DIR/docs/title.png"
    pass "docs/title.png"

    start_play
    # Firing up into the second squadron while the Drifters cross from the
    # left.
    xdotool keydown z
    xdotool keydown Right sleep 0.3 keyup Right
    sleep 5
    grab play
    xdotool keyup z
    cp "$(shot play)" "$SOURCE_DIR/docs/play.png"
    pass "docs/play.png"

    # The options over that frame, the cursor on fire.
    xdotool key F1
    poll 30 options_shown || fail "F1 opens the options"
    for _ in $(seq 9); do
        xdotool key Down
    done
    sleep 0.5
    grab options
    cp "$(shot options)" "$SOURCE_DIR/docs/options.png"
    pass "docs/options.png"
    xdotool key F1
    quit_with_escape
}
