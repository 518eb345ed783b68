# The game's window as the window manager sees it: its size, caption, fixed
# size and place on the screen.

# xwininfo_value WINDOW FIELD: one number from xwininfo's report.
xwininfo_value() {
    xwininfo -id "$1" | sed -n "s/^ *$2: *//p"
}

run_case() {
    open_game

    local width height
    width=$(xwininfo_value "$WIN" Width)
    height=$(xwininfo_value "$WIN" Height)
    check "the client area is 640 x 480 (is $width x $height)" [ "$width.$height" = 640.480 ]

    local caption
    caption=$(xprop -id "$WIN" -notype _NET_WM_NAME WM_NAME | tr '\n' ' ')
    check "the caption is ZEKU ($caption)" \
        [ "$caption" = '_NET_WM_NAME = "ZEKU" WM_NAME = "ZEKU" ' ]

    local hints
    hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
    check "the size hints fix the size: smallest 640 by 480" \
        grep -q "minimum size: 640 by 480" <<<"$hints"
    check "... and largest 640 by 480" grep -q "maximum size: 640 by 480" <<<"$hints"

    local actions
    actions=$(xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS)
    check "the window manager offers to close the window" grep -q _NET_WM_ACTION_CLOSE <<<"$actions"
    check "... and to minimise it" grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions"
    check "... but neither to resize nor to maximise it ($actions)" \
        [ -z "$(grep -o 'RESIZE\|MAXIMIZE' <<<"$actions")" ]

    xdotool windowsize "$WIN" 800 600
    sleep 0.5
    width=$(xwininfo_value "$WIN" Width)
    height=$(xwininfo_value "$WIN" Height)
    check "a request to resize it leaves it 640 x 480 (is $width x $height)" \
        [ "$width.$height" = 640.480 ]

    # The window manager puts its frame where the game asked the window to be;
    # a frame of left border L and title bar T moves the client area by (L, T).
    local x y extents left top
    x=$(xwininfo_value "$WIN" "Absolute upper-left X")
    y=$(xwininfo_value "$WIN" "Absolute upper-left Y")
    extents=$(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed 's/.*= //')
    left=${extents%%,*}
    top=$(cut -d, -f3 <<<"$extents" | tr -d ' ')
    local want_x=$(((SCREEN_WIDTH - 640) / 2)) want_y=$(((SCREEN_HEIGHT - 480) / 2))
    check "the client area is centred: at ($x, $y) inside a frame of $left left, $top top" \
        [ $((x - left)) -eq "$want_x" -a $((y - top)) -eq "$want_y" ]

    quit_with_escape
}
