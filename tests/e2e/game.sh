# Running the game and looking at it: start it in a scratch directory, find
# its window, hold keys, take screenshots, wait for its end. Sourced by
# run_case.sh after session.sh.

GAME_PID=""
GAME_DIR=""
GAME_RC=""
WIN=""

pass() {
    echo "ok    $*"
}

# Ends the case. On standard error, so that it shows from inside $(...) too.
fail() {
    echo "FAIL  $*" >&2
    echo "      screenshots and logs are kept in $WORK" >&2
    exit 1
}

# check "what must hold" command args...: the command's success is the check.
check() {
    local what=$1
    shift
    if "$@" >/dev/null; then
        pass "$what"
    else
        fail "$what"
    fi
}

# not command...: the command finds that its check does not hold (status 1;
# its complaint is what was expected).
not() {
    "$@" 2>/dev/null
    [ $? -eq 1 ]
}

# A fresh working directory for one run of the game, with the pictures
# linked in unless "no-media" is asked for.
new_game_dir() {
    local dir
    dir=$(mktemp -d "$WORK/game.XXXXXX")
    [ "${1:-}" = no-media ] || ln -s "$MEDIA_DIR" "$dir/media"
    echo "$dir"
}

# start_game DIR [OPTION]...: runs the game there in the background.
start_game() {
    GAME_DIR=$1
    shift
    GAME_RC=""
    (cd "$GAME_DIR" && exec "$ZEKU" "$@" >stdout.txt 2>stderr.txt) &
    GAME_PID=$!
    track "$GAME_PID"
}

# Waits until the game's window is shown and has the focus; sets WIN.
wait_for_window() {
    poll 30 game_window_shown ||
        fail "the game shows its window within 30 s (see $GAME_DIR/stderr.txt)"
    timeout 30 xdotool windowactivate --sync "$WIN" >/dev/null ||
        fail "the game's window takes the focus within 30 s (active: $(xdotool getactivewindow 2>&1))"
}

# Sets WIN to the game's window once it shows. A search that meets another
# window closing on its way fails with BadWindow: it is asked again.
game_window_shown() {
    WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^ZEKU$' | head -n1)
    [ -n "$WIN" ]
}

# A second X client, well away from the game's window, to take the focus.
open_other_window() {
    xmessage -geometry +0+0 -title "zeku-e2e other window" "another window" &
    track $!
    OTHER=$(timeout 10 xdotool search --sync --onlyvisible --name '^zeku-e2e other window$' |
        head -n1)
    [ -n "$OTHER" ] || fail "a second window opens"
}

activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "window $1 takes the focus"
}

# start_game and wait_for_window in one, in a fresh directory with pictures.
open_game() {
    start_game "$(new_game_dir)"
    wait_for_window
}

# wait_for_exit SECONDS: true once the game has ended, with GAME_RC set.
wait_for_exit() {
    local deadline
    deadline=$(($(date +%s%N) + ${1%.*} * 1000000000))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.05
    done
    wait "$GAME_PID"
    GAME_RC=$?
}

# hold_until KEY WHAT command...: holds the key down until the command sees
# its effect (the game polls key levels once a frame, however slow the frame
# is), then lets it go; fails with WHAT after 30 s.
hold_until() {
    local key=$1 what=$2
    shift 2
    xdotool keydown "$key"
    poll 30 "$@" || fail "$what"
    xdotool keyup "$key"
}

# steer KEY SECONDS: plays with a key held for a while. Nothing waits on
# what it does: the game's replay says what the game saw.
steer() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

game_ended() {
    ! kill -0 "$GAME_PID" 2>/dev/null
}

# Escape ends the game with exit code 0.
quit_with_escape() {
    hold_until Escape "Escape ends the game within 30 s" game_ended
    wait_for_exit 1
    check "the game ends with exit code 0 (got $GAME_RC)" [ "$GAME_RC" -eq 0 ]
}

# grab NAME: a screenshot of the window's client area as $WORK/NAME.png;
# GRAB_TIME is when it was taken, in nanoseconds.
grab() {
    try_grab "$1" || fail "screenshot $1 of the game's window"
}

# try_grab NAME: grab, false while the window cannot be read (a window just
# restored is shown a moment after the window manager says so).
try_grab() {
    GRAB_TIME=$(date +%s%N)
    "$E2E_GRAB" "$WIN" "$WORK/$1.png"
}

shot() {
    echo "$WORK/$1.png"
}

# picture NAME: the game's picture media/NAME.* decoded by ImageMagick.
picture() {
    local out="$WORK/pictures/$1.png"
    if [ ! -e "$out" ]; then
        mkdir -p "$WORK/pictures"
        convert "$MEDIA_DIR/$1".* "PNG24:$out" || fail "ImageMagick decodes media/$1"
    fi
    echo "$out"
}

pixels() {
    "$E2E_PIXELS" "$@"
}

# fills SHOT RECT COLOUR [RECT COLOUR]...: each rectangle is filled with its
# colour.
fills() {
    local s=$1
    shift
    while (($# >= 2)); do
        pixels fill "$s" "$1" "$2" || return 1
        shift 2
    done
}

# poll SECONDS command...: runs the command every tenth of a second until it
# succeeds; false if it never does in time.
poll() {
    local deadline
    deadline=$(($(date +%s%N) + ${1%.*} * 1000000000))
    shift
    until "$@" 2>/dev/null; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.1
    done
}

# The title at rest: both figures in place, the title picture drawn.
title_at_rest() {
    grab title
    pixels match "$(shot title)" "$(picture title)@20,20" "$(picture nalto03)@430,280" \
        "$(picture varnoki04)@11,280" --ignore 505,0,640,24 2>/dev/null
}

# The play scene is on: the left panel's green outline is drawn.
play_scene_shown() {
    grab play
    fills "$(shot play)" 0,0,1,480 0,255,0 99,0,100,480 0,255,0 2>/dev/null
}

# "GAME OVER" in red, 60 pixels high at (180, 200), on an otherwise black
# screen (no panels).
game_over_shown() {
    grab game_over
    local red
    red=$(pixels count "$(shot game_over)" 180,200,460,270 255,0,0)
    [ "$red" -ge 500 ] && fills "$(shot game_over)" 0,0,100,190 0,0,0 2>/dev/null
}

# F1's options are shown: "OPTIONS" in white at the top left of the panel, over a frame dimmed and
# darkened beneath it.
options_shown() {
    grab options
    local white
    white=$(pixels count "$(shot options)" 50,14,170,44 255,255,255)
    [ "$white" -ge 150 ]
}

# From the title: Z starts a game.
start_play() {
    poll 30 title_at_rest || fail "the title comes to rest"
    hold_until z "Z on the title starts the play scene" play_scene_shown
}

# The play frame a screenshot shows, told by the first two squadrons: four
# Fallers enter at frame 100 and four more at frame 200, the leftmost of each
# at x 140 and x 340 from y -52, falling 3 pixels a frame, so that frames 105
# to 375 can be told. Prints the frame; fails while neither is on screen.
faller_frame() {
    local x spawned y
    for x in 140 340; do
        spawned=$((x == 140 ? 99 : 199))
        if y=$(pixels find-y "$1" "$(picture nalto00)" $x -30 470 --within 100,0,540,480 2>/dev/null); then
            echo $((spawned + (y + 52) / 3))
            return 0
        fi
    done
    return 1
}

# first_faller_shown NAME: grabs until a Faller of the first two squadrons is
# on screen; sets FRAME and FRAME_TIME (nanoseconds).
first_faller_shown() {
    grab "$1"
    FRAME=$(faller_frame "$(shot "$1")") || return 1
    FRAME_TIME=$GRAB_TIME
}

# Screenshots until two seconds after the first, or until the Fallers have
# left (however slow the screenshots): the last that shows one is kept.
last_faller_shown() {
    local first_time=$1 last=$FRAME last_time=$FRAME_TIME
    while first_faller_shown late; do
        last=$FRAME last_time=$FRAME_TIME
        ((last_time - first_time < 2000000000)) || break
        sleep 0.2
    done
    FRAME=$last FRAME_TIME=$last_time
}

# Right after start_play: the frames the Fallers fall in about two seconds.
# Sets PACE_FRAMES, PACE_MILLIS and PACE_PER_SECOND.
measure_pace() {
    # At 60 frames a second the Fallers tell the frame from 1.7 s to 6.2 s
    # into the game.
    poll 30 first_faller_shown early || fail "the first Faller is seen falling, frames 105 to 375"
    local first=$FRAME first_time=$FRAME_TIME
    last_faller_shown "$first_time"
    PACE_FRAMES=$((FRAME - first))
    PACE_MILLIS=$(((FRAME_TIME - first_time) / 1000000))
    check "the Fallers were followed for a second or more ($PACE_MILLIS ms)" [ "$PACE_MILLIS" -ge 1000 ]
    PACE_PER_SECOND=$((PACE_FRAMES * 1000 / PACE_MILLIS))
}

check_pace() {
    # Wide bounds: the machine is shared, and a screenshot takes a moment.
    check "frames advance at 60 a second: $PACE_FRAMES frames in $PACE_MILLIS ms, $PACE_PER_SECOND a second" \
        [ "$PACE_PER_SECOND" -ge 45 -a "$PACE_PER_SECOND" -le 75 ]
}

# A full game takes some 1200 to 1400 frames: the Dasher pairs from frame
# 1200 ram the craft.
# PLAY_SEEN_TIME: when the last screenshot before "GAME OVER" was taken.
wait_for_game_over() {
    local deadline=$((SECONDS + 60))
    PLAY_SEEN_TIME=$(date +%s%N)
    until game_over_shown; do
        PLAY_SEEN_TIME=$GRAB_TIME
        ((SECONDS < deadline)) || fail "the game ends in \"GAME OVER\" within 60 s"
        sleep 0.1
    done
}

# until_game_over SECONDS command...: plays the command again and again until
# "GAME OVER" is seen, failing after SECONDS. The screen shows for two
# seconds only: once seen it is not looked for again, since a slow screenshot
# may come after it.
until_game_over() {
    local seconds=$1
    shift
    local deadline=$(($(date +%s) + seconds))
    until game_over_shown; do
        (($(date +%s) < deadline)) || fail "the game ends in \"GAME OVER\" within $seconds s"
        "$@"
    done
}

# The craft swerving left and right.
swerve() {
    steer Left 0.4
    steer Right 0.4
}

# frames_at_most FROM TO [STILL]: the most frames the game can play between
# two times (nanoseconds), less a stretch of STILL nanoseconds it was seen to
# stand still: 60 a second, and a second more for the moments between a
# screenshot and what it shows, and between a key or a window action and the
# game hearing of it. A game that went on through a 3 s pause plays 180 more.
frames_at_most() {
    echo $((($2 - $1 - ${3:-0}) * 60 / 1000000000 + 60))
}

millis_since() {
    echo $((($(date +%s%N) - $1) / 1000000))
}

# best_score_in DIR: the best score the game loads from the pair there.
best_score_in() {
    local copy
    copy=$(mktemp -d "$WORK/pair.XXXXXX")
    cp "$1/data.txt" "$1/data2.txt" "$copy/" 2>/dev/null || return 1
    (cd "$copy" && "$E2E_BEST_SCORE" read)
}

# header FIELD REPLAY: a field of the replay file's header.
header() {
    sed -n "s/^$1 //p" "$2" | head -n1
}

# play_until_game_over [COMMAND]: fire held and the craft swerving left and
# right (or COMMAND played between looks) until "GAME OVER".
play_until_game_over() {
    xdotool keydown z
    until_game_over 60 "${1:-swerve}"
    xdotool keyup z
}

# played_back WHAT: the game started with --replay (WHAT says from where)
# plays it back to "GAME OVER" with "REPLAY" shown, then ends with exit code 0.
played_back() {
    wait_for_window
    poll 60 game_over_shown || fail "$1 plays the game back to \"GAME OVER\""
    check "... with \"REPLAY\" shown" [ "$(pixels count "$(shot game_over)" 540,30,640,70 255,255,255)" -ge 20 ]
    wait_for_exit 30 || fail "$1 ends after the result screen"
    check "... with exit code 0 (got $GAME_RC)" [ "$GAME_RC" -eq 0 ]
}
