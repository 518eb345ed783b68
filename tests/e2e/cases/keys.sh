# Keys of the player's own from the settings file: fire on X starts a game and
# Z no longer does; a key that does not exist is skipped with one line on
# standard error, and an action left with no key keeps its default. F12 saves
# the picture into screenshots/ of the data folder.

# settings TEXT: the settings file the next game reads.
settings() {
    mkdir -p "$XDG_CONFIG_HOME/zeku"
    printf '%s\n' "$1" >"$XDG_CONFIG_HOME/zeku/settings.ini"
}

# The one screenshot F12 saved is the title as the window shows it.
saved_title_shown() {
    local saved
    saved=$(ls "$GAME_DIR"/screenshots/zeku-*.png 2>/dev/null) || return 1
    [ "$(wc -l <<<"$saved")" -eq 1 ] && pixels same "$saved" "$(shot title)"
}

run_case() {
    settings $'[keys]\nfire = X, Nokey'
    open_game
    poll 30 title_at_rest || fail "the title comes to rest"
    check "the key that does not exist is named on one line of standard error" \
        grep -qx 'zeku: no key named "Nokey" for fire: skipped' "$GAME_DIR/stderr.txt"
    check "... and nothing else is" [ "$(wc -l <"$GAME_DIR/stderr.txt")" -eq 1 ]
    xdotool key F12
    check "F12 saves the title, as shown, in screenshots/ of the data folder" poll 30 saved_title_shown
    # Half a second is thirty frames that read Z.
    xdotool keydown z
    sleep 0.5
    check "Z no longer starts a game" title_at_rest
    xdotool keyup z
    hold_until x "X, bound to fire, starts a game" play_scene_shown
    pass "X, bound to fire, starts a game"
    quit_with_escape

    settings $'[keys]\nfire = Nokey'
    open_game
    poll 30 title_at_rest || fail "the title comes to rest"
    check "fire left with no key gets one line on standard error" \
        grep -qx 'zeku: no key named "Nokey" for fire: skipped' "$GAME_DIR/stderr.txt"
    hold_until z "... and keeps Z" play_scene_shown
    pass "... and keeps Z"
    quit_with_escape
}
