#!/usr/bin/env bash
# Runs one end-to-end case against the built game:
#   run_case.sh CASE BUILD_DIR
# CASE is a file of cases/ (without .sh). The case gets its own X display and
# window manager, its own lock directory and scratch directories under
# BUILD_DIR/tests/e2e/work/CASE, which are kept for a look after a failure.
set -uo pipefail

CASE=${1:?usage: run_case.sh CASE BUILD_DIR}
BUILD_DIR=$(cd "${2:?usage: run_case.sh CASE BUILD_DIR}" && pwd)
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$E2E_DIR/../.." && pwd)
MEDIA_DIR="$SOURCE_DIR/media"
ZEKU="$BUILD_DIR/zeku"
E2E_GRAB="$BUILD_DIR/tests/e2e/e2e_grab"
E2E_PIXELS="$BUILD_DIR/tests/e2e/e2e_pixels"
E2E_BEST_SCORE="$BUILD_DIR/tests/e2e/e2e_best_score"

WORK="$BUILD_DIR/tests/e2e/work/$CASE"
rm -rf "$WORK"
mkdir -p "$WORK"

# The game allows one copy per user, through a lock in XDG_RUNTIME_DIR: a
# private one keeps this case apart from any other game on the machine.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A game started without media/ beside it keeps its data in the per-user data
# folder: the case's own, never the developer's.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME"
unset WAYLAND_DISPLAY

source "$E2E_DIR/session.sh"
source "$E2E_DIR/game.sh"
source "$E2E_DIR/cases/$CASE.sh" || fail "no case $CASE"

trap stop_everything EXIT
trap 'exit 1' INT TERM

start_x_session
run_case
pass "case $CASE"
