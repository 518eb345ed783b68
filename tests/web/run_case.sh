#!/usr/bin/env bash
# Runs one browser case against the built page:
#   run_case.sh CASE SITE_DIR BUILD_DIR [ENGINE]
# CASE is a file of cases/ (without .sh). The page is served on 127.0.0.1 and
# driven in ENGINE (driver.js: chromium, the default, firefox or webkit) with
# a browser profile of the case's own; the checks are the end-to-end suite's,
# on screenshots of the canvas, with the native build's pixel checker
# (BUILD_DIR) and zeku-sim.
set -uo pipefail

USAGE="usage: run_case.sh CASE SITE_DIR BUILD_DIR [chromium|firefox|webkit]"
CASE=${1:?$USAGE}
SITE_DIR=$(cd "${2:?$USAGE}" && pwd)
BUILD_DIR=$(cd "${3:?$USAGE}" && pwd)
ENGINE=${4:-chromium}
WEB_DIR=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$WEB_DIR/../.." && pwd)
E2E_DIR=$SOURCE_DIR/tests/e2e
MEDIA_DIR="$SOURCE_DIR/media"
E2E_PIXELS="$BUILD_DIR/tests/e2e/e2e_pixels"
E2E_BEST_SCORE="$BUILD_DIR/tests/e2e/e2e_best_score"
ZEKU_SIM="$BUILD_DIR/zeku-sim"

WORK="$BUILD_DIR/tests/web/work/$ENGINE/$CASE"
rm -rf "$WORK"
mkdir -p "$WORK"

# The checks and waits of the end-to-end suite; what reaches the window is
# redefined below for the page.
source "$E2E_DIR/game.sh"

# Where the page keeps the game's files, and the player's settings.
DATA=/home/web_user/.local/share/zeku
SETTINGS=/home/web_user/.config/zeku/settings.ini

# The touch controls show (after a touch, until a key or a gamepad is used).
touch_controls_shown() {
    [ "$(driver eval "!document.getElementById('controls').hidden")" = true ]
}

# settings_say LINE: the settings file holds that line.
settings_say() {
    driver read "$SETTINGS" "$WORK/settings.ini" >/dev/null && grep -qx "$1" "$WORK/settings.ini"
}

SERVER_PID=""
# The driver closes the browser and ends when its input ends.
stop_everything() {
    if [ -n "${DRIVER_PID:-}" ]; then
        exec {DRIVER[1]}>&-
        timeout 30 tail --pid="$DRIVER_PID" -f /dev/null || kill "$DRIVER_PID" 2>/dev/null
    fi
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
    wait 2>/dev/null
}
trap stop_everything EXIT
trap 'exit 1' INT TERM

# The server says where it serves once it does.
serve_page() {
    node "$SOURCE_DIR/web/serve.js" "$SITE_DIR" 0 >"$WORK/server.txt" 2>&1 &
    SERVER_PID=$!
    poll 30 grep -q "served at" "$WORK/server.txt" || fail "the page is served within 30 s"
    URL=$(sed -n 's/.*served at //p' "$WORK/server.txt")
}

# driver COMMAND...: one command to the browser; its answer's value on
# standard output, false with the reason on standard error if it failed.
driver() {
    echo "$*" >&"${DRIVER[1]}"
    local answer
    read -r -t 60 answer <&"${DRIVER[0]}" || {
        echo "no answer from the browser to: $*" >&2
        return 1
    }
    case $answer in
    ok*) echo "${answer#ok}" | sed 's/^ //' ;;
    *) echo "$answer" >&2 && return 1 ;;
    esac
}

open_browser() {
    export NODE_PATH="$WEB_DIR/node_modules"
    coproc DRIVER { exec node "$WEB_DIR/driver.js" "$URL" "$WORK/profile" "$ENGINE" 2>"$WORK/browser.log"; }
    local answer
    read -r -t 60 answer <&"${DRIVER[0]}"
    [ "$answer" = "ok ready" ] || fail "the page loads and the game starts in $ENGINE within 60 s" \
        "(${answer:-no answer}; see $WORK/browser.log)"
}

# The page's key names for those the cases use.
page_key() {
    case $1 in
    z) echo KeyZ ;;
    Left | Right | Up | Down) echo "Arrow$1" ;;
    *) echo "$1" ;;
    esac
}

try_grab() {
    GRAB_TIME=$(date +%s%N)
    driver shot "$WORK/$1.png" >/dev/null
}

hold_until() {
    local key what=$2
    key=$(page_key "$1")
    shift 2
    driver down "$key" >/dev/null || fail "$what: pressing $key"
    poll 30 "$@" || fail "$what"
    driver up "$key" >/dev/null
}

game_ended() {
    [ "$(driver ended)" = yes ]
}

source "$WEB_DIR/cases/$CASE.sh" || fail "no case $CASE"
serve_page
open_browser
run_case
pass "case $CASE in $ENGINE"
