# The window's scale and full screen on a 1920 x 1080 screen: --scale 2, F11
# and Alt+Enter there and back, F9 and F10, the choice kept in settings.ini
# for the next start, and a settings file with a broken line.

SCREEN_WIDTH=1920
SCREEN_HEIGHT=1080

SETTINGS="$XDG_CONFIG_HOME/zeku/settings.ini"

# The game's client area, as WIDTHxHEIGHT.
client_size() {
    xwininfo -id "$WIN" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'
}

size_is() {
    [ "$(client_size)" = "$1" ]
}

# doubled_title_at NAME X Y: a screenshot where the title at rest stands
# doubled pixel for pixel with its top-left corner at (X, Y): every 2 x 2
# block is one colour, and halved it is the title picture.
doubled_title_at() {
    local name=$1 x=$2 y=$3
    grab "$name"
    convert "$(shot "$name")" -crop "1280x960+$x+$y" +repage "$WORK/$name-picture.png" || return 1
    convert "$WORK/$name-picture.png" -sample 50% "$WORK/$name-halved.png" || return 1
    convert "$WORK/$name-halved.png" -sample 200% "$WORK/$name-again.png" || return 1
    pixels same "$WORK/$name-picture.png" "$WORK/$name-again.png" || return 1
    pixels match "$WORK/$name-halved.png" "$(picture title)@20,20" "$(picture nalto03)@430,280" \
        "$(picture varnoki04)@11,280" --ignore 505,0,640,24
}

# The key goes to the game's window, whichever window the change left focused.
# The screen keys act on the press itself.
press_in_game() {
    timeout 10 xdotool windowactivate --sync "$WIN" >/dev/null ||
        fail "the game's window takes the focus"
    xdotool key "$1"
}

# Escape is read as held once a frame: held until the game has ended.
escape_in_game() {
    timeout 10 xdotool windowactivate --sync "$WIN" >/dev/null ||
        fail "the game's window takes the focus"
    hold_until Escape "$1" game_ended
    wait_for_exit 1
}

setting_is() {
    grep -qx "$1" "$SETTINGS"
}

run_case() {
    start_game "$(new_game_dir)" --scale 2
    wait_for_window
    check "--scale 2 gives a 1280 x 960 client area (is $(client_size))" size_is 1280x960
    check "... showing the title doubled pixel for pixel" poll 10 doubled_title_at window 0 0
    check "nothing is written at start-up" [ ! -e "$SETTINGS" ]

    press_in_game F11
    check "F11 covers the screen (is $(client_size))" poll 10 size_is 1920x1080
    check "... with the title doubled at (320, 60)" poll 10 doubled_title_at full 320 60
    check "... and black round it" fills "$(shot full)" 0,0,1920,60 0,0,0 0,1020,1920,1080 0,0,0 \
        0,0,320,1080 0,0,0 1600,0,1920,1080 0,0,0
    check "the change is saved: fullscreen = true" poll 10 setting_is "fullscreen = true"

    press_in_game F11
    check "F11 again gives back the 1280 x 960 window (is $(client_size))" poll 10 size_is 1280x960
    check "... with the title doubled" poll 10 doubled_title_at back 0 0
    check "fullscreen = false is saved" poll 10 setting_is "fullscreen = false"
    check "... beside scale = 2" setting_is "scale = 2"

    press_in_game F9
    check "F9 makes the window 640 x 480 (is $(client_size))" poll 10 size_is 640x480
    check "... and saves scale = 1" poll 10 setting_is "scale = 1"
    press_in_game F10
    check "F10 makes it 1280 x 960 again (is $(client_size))" poll 10 size_is 1280x960
    check "... and saves scale = 2" poll 10 setting_is "scale = 2"
    press_in_game alt+Return
    check "Alt+Enter covers the screen (is $(client_size))" poll 10 size_is 1920x1080
    check "... and it is saved" poll 10 setting_is "fullscreen = true"
    escape_in_game "Escape ends the game in full screen"
    check "the game ends with exit code 0 (got $GAME_RC)" [ "$GAME_RC" -eq 0 ]

    local saved
    saved=$(stat -c %i "$SETTINGS")
    start_game "$(new_game_dir)"
    wait_for_window
    check "after a restart the game is full screen again (is $(client_size))" \
        poll 10 size_is 1920x1080
    check "... and the file was not rewritten at start-up" [ "$(stat -c %i "$SETTINGS")" = "$saved" ]
    check "... with the title doubled at (320, 60)" poll 10 doubled_title_at restarted 320 60
    press_in_game F11
    check "... and leaves it for its 1280 x 960 window (is $(client_size))" \
        poll 10 size_is 1280x960
    escape_in_game "Escape ends the game"

    printf '[display]\nscale = lots\n' >"$SETTINGS"
    start_game "$(new_game_dir)"
    wait_for_window
    check "a broken settings file gives the default 640 x 480 window (is $(client_size))" \
        size_is 640x480
    check "... and one line on standard error naming the line" \
        [ "$(cat "$GAME_DIR/stderr.txt")" = "zeku: $SETTINGS:2: skipped \"scale = lots\": the value must be a whole number from 1 to 16" ]
    quit_with_escape
    check "... and the file is left as it was" [ "$(cat "$SETTINGS")" = "$(printf '[display]\nscale = lots')" ]
}
