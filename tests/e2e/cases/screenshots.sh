# Not a test: saves docs/title.png and docs/play.png from the game's window,
# for the README. Run by `./dev screenshots`.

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
    quit_with_escape
}
