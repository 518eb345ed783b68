# Watching a replay, in the window or on the page: what a held frame must be
# (zeku-sim's picture of the same frame of the run) and where the marks
# must stand (where the run's trace loses a life, and its boss comes and
# falls). Sourced by the watch cases, after game.sh; each case says how a
# key is tapped (tap KEY).

# sim_frame REPLAY FRAME: zeku-sim's picture after that play frame of the
# replay, $WORK/sim-FRAME.png.
sim_frame() {
    sed '1,/^$/d' "$1" >"$WORK/pads"
    (cd "$SOURCE_DIR" && "$BUILD_DIR/zeku-sim" --seed "$(header seed "$1")" --input "$WORK/pads" \
        --frames "$2" --png "$WORK/sim-$2.png" >/dev/null) || fail "zeku-sim draws frame $2"
}

# shows_frame FRAME: the picture holds what zeku-sim drew for that frame, the
# play field and the left panel pixel for pixel (the right-hand panel has
# the viewer's label).
shows_frame() {
    grab "watch-$1"
    pixels same "$(shot "watch-$1")" "$WORK/sim-$1.png" 0,0,540,480
}

# press KEY FRAME WHAT: the key tapped, then the picture comes to hold FRAME
# of $REPLAY.
press() {
    sim_frame "$REPLAY" "$2"
    tap "$1"
    poll 10 shows_frame "$2" || fail "$3 shows frame $2 as zeku-sim draws it"
    pass "$3 shows frame $2 as zeku-sim draws it"
}

# marks REPLAY: FRAME:KIND for each frame where the trace loses a life
# (life), where the boss comes (boss) and falls (boss-down), in order.
marks() {
    (cd "$SOURCE_DIR" && "$BUILD_DIR/zeku-sim" --replay "$1") | awk '
        /^frame/ { frame = $2 }
        /^player/ { if (lives != "" && $4 < lives) print frame ":life"; lives = $4 }
        /^boss/ {
            alive = $4 > 0
            if (alive != was) print frame (alive ? ":boss" : ":boss-down")
            was = alive
        }'
}

# moved_on HELD: a screenshot whose play field differs from the picture HELD.
moved_on() {
    grab moving
    not pixels same "$(shot moving)" "$1" 0,0,540,480
}
