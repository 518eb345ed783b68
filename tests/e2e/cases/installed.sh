# The game installed under a temporary prefix and started from an empty folder
# elsewhere, as a player starts it from the menu: it finds its pictures beside
# the program, keeps the best score in the per-user data folder and writes
# nothing into the working directory. Then with a data folder that cannot be
# made: the game plays all the same, says why nothing is saved, and still
# writes nothing anywhere.

# play_to_game_over: with no input the enemies take the five lives, the result
# screen saves the pair, and the title returns.
play_to_game_over() {
    start_play
    wait_for_game_over
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\" within 30 s"
}

# Only the harness's own logs are in the working directory.
working_directory_untouched() {
    [ "$(ls -A "$1")" = "$(printf 'stderr.txt\nstdout.txt')" ]
}

run_case() {
    local prefix="$WORK/prefix"
    cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK/install.log" ||
        fail "cmake --install into $prefix (see $WORK/install.log)"
    ZEKU="$prefix/bin/zeku"
    local file missing=""
    for file in bin/zeku-sim share/zeku/media/title.jpg share/applications/io.github.zeku.Zeku.desktop \
        share/metainfo/io.github.zeku.Zeku.metainfo.xml share/man/man6/zeku.6.gz share/man/man6/zeku-sim.6.gz \
        share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,192x192,256x256,512x512}/apps/io.github.zeku.Zeku.png; do
        [ -s "$prefix/$file" ] || missing+=" $file"
    done
    check "the install holds the menu entry, the icons, the metainfo and the manual pages (missing:${missing:- none})" \
        [ -z "$missing" ]

    local dir
    dir=$(new_game_dir no-media)
    start_game "$dir"
    wait_for_window
    check "the installed game shows its pictures on the title, started from an empty folder" \
        poll 30 title_at_rest
    play_to_game_over
    quit_with_escape
    check "the best-score pair is in \$XDG_DATA_HOME/zeku" \
        [ -s "$XDG_DATA_HOME/zeku/data.txt" -a -s "$XDG_DATA_HOME/zeku/data2.txt" ]
    local best
    best=$(cd "$XDG_DATA_HOME/zeku" && "$E2E_BEST_SCORE" read) || fail "the pair decodes"
    pass "... and decodes to $best"
    check "the data folder was made with mode 700" [ "$(stat -c %a "$XDG_DATA_HOME/zeku")" = 700 ]
    check "nothing is written into the working directory" working_directory_untouched "$dir"
    check "nothing is reported on standard error (no picture missing)" [ ! -s "$dir/stderr.txt" ]

    touch "$WORK/file"
    dir=$(new_game_dir no-media)
    GAME_DIR=$dir
    (cd "$dir" && exec "$ZEKU" --data-dir "$WORK/file/zeku" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    track "$GAME_PID"
    wait_for_window
    check "with a data folder below a file the game plays: the title shows" poll 30 title_at_rest
    play_to_game_over
    quit_with_escape
    check "one line on standard error says why nothing is saved" \
        grep -qx "zeku: cannot use the data folder $WORK/file/zeku (Not a directory): the best score will not be saved" \
        "$dir/stderr.txt"
    check "... and it is the only line" [ "$(wc -l <"$dir/stderr.txt")" -eq 1 ]
    check "nothing is written into the working directory" working_directory_untouched "$dir"
}
