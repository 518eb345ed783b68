# The best score on the title as loaded from the pair in the working
# directory: none, one the game saved, one edited by hand.

BEST_SCORE_TEXT=505,0,640,20

# title_with_pair DIR NAME: runs the game in DIR until the title is at rest,
# keeps that screenshot as NAME, and ends the game.
title_with_pair() {
    start_game "$1"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    cp "$(shot title)" "$(shot "$2")"
    quit_with_escape
}

run_case() {
    local dir
    dir=$(new_game_dir)
    title_with_pair "$dir" no_pair
    check "without a pair, none is written at start" [ ! -e "$dir/data.txt" -a ! -e "$dir/data2.txt" ]

    dir=$(new_game_dir)
    (cd "$dir" && "$E2E_BEST_SCORE" write 4321) || fail "a best-score pair of 4321 is made"
    local pair
    pair=$(cat "$dir/data.txt" "$dir/data2.txt")
    title_with_pair "$dir" saved_pair
    check "a saved pair is shown: the title's best score differs from that without a pair" \
        not pixels same "$(shot no_pair)" "$(shot saved_pair)" $BEST_SCORE_TEXT
    check "... and the pair is left as it was" [ "$(cat "$dir/data.txt" "$dir/data2.txt")" = "$pair" ]

    local saved=$dir
    dir=$(new_game_dir)
    # A player's edit: the saved pair with the score file made all nines.
    printf 999999 >"$dir/data.txt"
    cp "$saved/data2.txt" "$dir/"
    title_with_pair "$dir" edited_pair
    check "an edited pair is reset: the title shows the best score shown without a pair" \
        pixels same "$(shot no_pair)" "$(shot edited_pair)" $BEST_SCORE_TEXT
    check "... and both files become \"0\"" \
        [ "$(cat "$dir/data.txt")" = 0 -a "$(cat "$dir/data2.txt")" = 0 ]
}
