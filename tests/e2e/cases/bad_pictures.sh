# Pictures that cannot be loaded are not drawn; the game says why on standard
# error and otherwise runs as always.

BLACK=0,0,0

# The prompt is drawn once the title's animation is over.
prompt_shown() {
    grab title
    [ "$(pixels count "$(shot title)" 240,440,400,460 255,255,255)" -ge 50 ]
}

# Figures at rest: both title figures in place, drawn over an empty title.
figures_at_rest() {
    prompt_shown && pixels match "$(shot title)" "$(picture nalto03)@430,280" \
        "$(picture varnoki04)@11,280" 2>/dev/null
}

# The craft's place at the start of a game is empty; the panels are drawn.
play_without_craft() {
    play_scene_shown || return 1
    fills "$(shot play)" 300,435,340,480 $BLACK
}

# names FILE NAME...: every name appears in the file.
names() {
    local file=$1 name
    shift
    for name in "$@"; do
        grep -q "$name" "$file" || return 1
    done
}

# The play scene, then Escape.
play_then_quit() {
    hold_until z "Z starts the play scene, with no craft drawn at (300, 435)" play_without_craft
    pass "Z starts the play scene, with no craft drawn at (300, 435)"
    quit_with_escape
}

run_case() {
    start_game "$(new_game_dir no-media)"
    wait_for_window
    check "without media/ the title runs: its prompt is drawn" poll 30 prompt_shown
    check "... and nothing where the title picture and the figures would be" \
        fills "$(shot title)" 20,30,620,260 $BLACK 11,280,211,480 $BLACK 430,280,630,480 $BLACK
    check "... and standard error names each of the twelve missing pictures" \
        names "$GAME_DIR/stderr.txt" $(cd "$MEDIA_DIR" && echo *.bmp *.jpg)
    play_then_quit

    local dir
    dir=$(new_game_dir no-media)
    mkdir "$dir/media"
    ln -s "$MEDIA_DIR"/* "$dir/media/"
    rm "$dir/media/title.jpg" "$dir/media/varnoki00.bmp"
    echo "not a picture" >"$dir/media/title.jpg"
    head -c 100 "$MEDIA_DIR/varnoki00.bmp" >"$dir/media/varnoki00.bmp"
    start_game "$dir"
    wait_for_window
    check "with a garbage title picture the title runs: figures and prompt drawn" \
        poll 30 figures_at_rest
    check "... and nothing where the title picture would be" fills "$(shot title)" 20,30,620,260 $BLACK
    check "... and standard error names the two damaged pictures, on a line each" \
        names "$GAME_DIR/stderr.txt" title.jpg varnoki00.bmp
    check "... and no others" [ "$(wc -l <"$GAME_DIR/stderr.txt")" -eq 2 ]
    play_then_quit
}
