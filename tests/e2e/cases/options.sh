# The options, F1 at any moment. On the title they open over the dimmed
# frame; the music turned down is in settings.ini at once and heard lower;
# full screen, the board, a typed name and address are saved too; fire rebound to X by
# pressing X is kept, X starts play and Z no longer does; Escape closes them and the game goes on, without ending it. In play
# they hold the frame, and closing them goes on from it. The first squadrons'
# fall tells the frame.

source "$E2E_DIR/listening.sh"

SETTINGS=$XDG_CONFIG_HOME/zeku/settings.ini

# keys KEY COUNT: taps the key COUNT times.
keys() {
    local i
    for ((i = 0; i < $2; i++)); do
        xdotool key "$1"
    done
}

# rms_of "PEAK RMS"
rms_of() {
    echo "${1#* }"
}

run_case() {
    start_game_listening "$(new_game_dir)" options
    poll 30 title_at_rest || fail "the title comes to rest"
    local loud
    loud=$(stretch 1.5)
    xdotool key F1
    check "F1 on the title opens the options" poll 30 options_shown
    cp "$(shot options)" "$(shot options_title)"

    # The cursor starts on the music's volume: eight steps down, to 20.
    keys Left 8
    check "the music turned down to 20 is in settings.ini at once" \
        poll 30 grep -qx 'music = 20' "$SETTINGS"
    local soft
    soft=$(stretch 1.5)
    echo "      music (peak rms, dBFS): at 100 $loud, at 20 $soft"
    check "... and heard lower: 10 dB down or more" \
        awk -v a="$(rms_of "$loud")" -v b="$(rms_of "$soft")" 'BEGIN {exit !(b < a - 10)}'

    # Down four items to full screen, on and off again as F11 does.
    keys Down 4
    xdotool key Return
    check "full screen chosen is in settings.ini" poll 30 grep -qx 'fullscreen = true' "$SETTINGS"
    xdotool key Return
    check "... and the window again" poll 30 grep -qx 'fullscreen = false' "$SETTINGS"

    # Down five more to fire; Enter chooses it, X is pressed for it.
    keys Down 5
    xdotool key Return
    xdotool key x
    check "fire rebound to X by pressing X is in settings.ini at once" \
        poll 30 grep -qx 'fire = X, button 0' "$SETTINGS"

    # Down three to sending to the board, one more to the name, typed.
    keys Down 3
    xdotool key Return
    check "sending to the board switched on is in settings.ini" \
        poll 30 grep -qx 'send = true' "$SETTINGS"
    xdotool key Down Return
    xdotool type "Ace 1"
    xdotool key Return
    check "the name typed for the board is in settings.ini" poll 30 grep -qx 'name = Ace 1' "$SETTINGS"
    xdotool key Down Return
    xdotool type "https://board.example.org"
    xdotool key Return
    check "... and the board's address typed too" \
        poll 30 grep -qx 'url = https://board.example.org' "$SETTINGS"
    xdotool key Escape
    check "Escape closes the options, and the game goes on" poll 30 title_at_rest
    check "... without ending it" kill -0 "$GAME_PID"
    # Half a second is thirty frames that read Z.
    xdotool keydown z
    sleep 0.5
    check "Z no longer starts a game" title_at_rest
    xdotool keyup z
    hold_until x "X, bound to fire in the options, starts a game" play_scene_shown
    pass "X, bound to fire in the options, starts a game"

    poll 30 first_faller_shown before_options || fail "the first Faller is seen falling"
    local before=$FRAME before_time=$FRAME_TIME
    xdotool key F1
    check "F1 in play opens the options" poll 30 options_shown
    local held_from=$GRAB_TIME
    cp "$(shot options)" "$(shot options_play)"
    # Fire held means nothing to the options, nor after them.
    xdotool keydown x
    sleep 3
    xdotool keyup x
    grab options_play_later
    local held_until=$GRAB_TIME
    check "the frame is held for 3 s, fire held too" \
        pixels same "$(shot options_play)" "$(shot options_play_later)"
    # A Faller is never found in the dimmed options: once found, they are
    # closed (one screenshot the fewer while frames go by).
    xdotool key F1
    poll 30 first_faller_shown after_options || fail "F1 again closes them, and a Faller is on screen"
    pass "F1 again closes them"
    local allowed
    allowed=$(frames_at_most "$before_time" "$FRAME_TIME" $((held_until - held_from)))
    check "... and play goes on from the same frame ($before, then $FRAME; $allowed frames at most)" \
        [ "$FRAME" -ge "$before" -a $((FRAME - before)) -le "$allowed" ]
    quit_with_escape
    check "the game reports no failure" not grep -q '^zeku:' "$GAME_DIR/stderr.txt"
}
