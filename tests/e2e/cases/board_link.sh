# One name on two devices, from the desktop game: the options' "Link another
# device" asks the local zeku-board for a link code and shows it large with
# the board's address and the minutes it lasts, the code the board's for the
# player's name; "New recovery code" shows one that replaces the claim's.

source "$E2E_DIR/board.sh"

# The code's yellow letters in the value column of the item's row.
code_shown() {
    grab link_code
    [ "$(pixels count "$(shot link_code)" 300,352,616,372 255,224,64)" -ge 200 ]
}

recovery_shown() {
    grab recovery_code
    [ "$(pixels count "$(shot recovery_code)" 300,377,616,392 255,224,64)" -ge 200 ]
}

recovery_of() {
    sqlite3 "$WORK/board.sqlite" "SELECT recovery_hash FROM players WHERE name = '$1';"
}

codes_of() {
    sqlite3 "$WORK/board.sqlite" "SELECT COUNT(*) FROM link_codes c JOIN players p ON p.id = c.player_id WHERE p.name = '$1';"
}

run_case() {
    start_board
    board_settings "Desk Pilot"
    start_game "$(new_game_dir)"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    xdotool key F1
    poll 30 options_shown || fail "F1 opens the options"
    # Up from the music's volume: Back, "New recovery code", then "Link
    # another device".
    xdotool key Up Up Up Return
    poll 30 code_shown || fail "the options show a link code, large"
    pass "the options show a link code (screenshot link_code.png)"
    check "... which the board made for Desk Pilot" [ "$(codes_of "Desk Pilot")" = 1 ]
    local claimed
    claimed=$(recovery_of "Desk Pilot")
    xdotool key Down Return
    poll 30 recovery_shown || fail "the options show a new recovery code"
    pass "the options show a new recovery code (screenshot recovery_code.png)"
    check "... which replaced the claim's on the board" \
        [ -n "$claimed" -a "$(recovery_of "Desk Pilot")" != "$claimed" ]
    xdotool key Escape
    poll 30 title_at_rest || fail "Escape closes the options"
    quit_with_escape
    check "the game reports no failure" not grep -q '^zeku:' "$GAME_DIR/stderr.txt"
}
