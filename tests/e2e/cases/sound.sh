# The game's sound, written by SDL's disk audio driver into a file at the
# pace it is played (16-bit stereo at 44.1 kHz) and measured with sox: fire
# held in play is heard, M silences everything and brings it back, the
# settings file keeps the mute (and not the options of the run), --mute starts
# silent, the sound is silent while the window is inactive; a damaged sound
# file costs only that sound, and without an audio driver the game plays
# silently.

source "$E2E_DIR/listening.sh"

SETTINGS=$XDG_CONFIG_HOME/zeku/settings.ini

run_case() {
    start_game_listening "$(new_game_dir)" play
    start_play
    xdotool keydown z
    FIRE=$(stretch 1.5)
    xdotool keyup z
    # M acts on the press itself, as an event: a tap is enough.
    xdotool key m
    poll 30 quiet || fail "M silences the game"
    MUTED=$(stretch 1.5)
    xdotool keydown z
    MUTED_FIRE=$(stretch 1)
    xdotool keyup z
    xdotool key m
    poll 30 heard || fail "M again brings the sound back"
    UNMUTED=$(stretch 1.5)
    open_other_window
    poll 30 quiet || fail "an inactive window is silent"
    INACTIVE=$(stretch 1.5)
    activate "$WIN"
    poll 30 heard || fail "the sound comes back with the focus"
    ACTIVE_AGAIN=$(stretch 1.5)
    quit_with_escape

    echo "      levels (peak rms, dBFS): fire held $FIRE," \
        "muted $MUTED, unmuted $UNMUTED, inactive $INACTIVE, active again $ACTIVE_AGAIN"
    check "fire held in play is heard" audible "$FIRE"
    check "nothing clips: the loudest sample stays below full scale" \
        awk -v p="${FIRE% *}" 'BEGIN {exit !(p < 0)}'
    check "M silences the game" silent "$MUTED"
    check "... also while fire is held" silent "$MUTED_FIRE"
    check "M again brings the sound back" audible "$UNMUTED"
    check "an inactive window is silent" silent "$INACTIVE"
    check "... and the sound comes back with the focus" audible "$ACTIVE_AGAIN"
    # (SDL's disk driver announces itself there.)
    check "the game reports no failure" not grep -q '^zeku:' "$GAME_DIR/stderr.txt"
    check "the settings file keeps the mute the player left: off" grep -qx 'mute = false' "$SETTINGS"

    # Options are for one run: --window does not replace the file's full screen.
    printf '[display]\nfullscreen = true\n' >>"$SETTINGS"
    start_game_listening "$(new_game_dir)" option_muted --mute --window
    start_play
    xdotool keydown z sleep 1.5 keyup z
    MUTED_RUN=$(whole_level)
    xdotool key m
    poll 30 heard || fail "--mute: M brings the sound"
    UNMUTED_RUN=$(stretch 1)
    quit_with_escape
    check "--mute: the title, the start and fire held are silent ($MUTED_RUN)" silent "$MUTED_RUN"
    check "... until M ($UNMUTED_RUN)" audible "$UNMUTED_RUN"
    check "... which the settings file keeps" grep -qx 'mute = false' "$SETTINGS"
    check "... and not the --window of the command line" grep -qx 'fullscreen = true' "$SETTINGS"
    sed -i '/^fullscreen/d' "$SETTINGS"

    start_game_listening "$(new_game_dir)" mute_kept
    xdotool key m
    poll 30 grep -qx 'mute = true' "$SETTINGS" || fail "M on the title is kept in the settings file"
    pass "M on the title is kept in the settings file"
    quit_with_escape
    start_game_listening "$(new_game_dir)" muted_by_settings
    start_play
    xdotool keydown z sleep 1 keyup z
    check "the next run starts muted" silent "$(whole_level)"
    quit_with_escape

    local dir
    printf '[sound]\nmute = false\n' >"$SETTINGS"
    dir=$(new_game_dir no-media)
    mkdir "$dir/media"
    ln -s "$MEDIA_DIR"/* "$dir/media/"
    rm "$dir/media/player_shot.wav" "$dir/media/stage.ogg"
    echo "not a sound" >"$dir/media/player_shot.wav"
    head -c 300 "$MEDIA_DIR/stage.ogg" >"$dir/media/stage.ogg"
    start_game_listening "$dir" damaged
    start_play
    xdotool keydown z sleep 1 keyup z
    check "with a damaged shot and stage theme the game plays on, and sounds" \
        audible "$(whole_level)"
    quit_with_escape
    check "... and standard error names the two damaged files, on a line each" \
        grep -q player_shot.wav "$GAME_DIR/stderr.txt"
    check "... (the music)" grep -q stage.ogg "$GAME_DIR/stderr.txt"
    check "... and no others" [ "$(grep -c '^zeku:' "$GAME_DIR/stderr.txt")" -eq 2 ]

    SDL_AUDIODRIVER=no_such_driver start_game "$(new_game_dir)"
    wait_for_window
    start_play
    quit_with_escape
    check "without an audio driver the game plays, and says so on one line" \
        [ "$(grep -c '^zeku: no sound: ' "$GAME_DIR/stderr.txt")" -eq 1 ]
    check "... and nothing else" [ "$(wc -l <"$GAME_DIR/stderr.txt")" -eq 1 ]
}
