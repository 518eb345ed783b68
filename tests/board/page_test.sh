#!/usr/bin/env bash
# The board's page in Debian's chromium, against a real zeku-board on the
# loopback with SQLite:
#   page_test.sh BUILD_DIR
# Two players submit three runs of tests/replays with curl; once the board
# has verified them, the page, loaded as a 360-pixel-wide phone shows it,
# must show each player's best run with its rank, name and score, in the
# board's order, with links to its replay and to watching it.
set -uo pipefail

BUILD_DIR=$(cd "${1:?usage: page_test.sh BUILD_DIR}" && pwd)
BOARD_TESTS=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$BOARD_TESTS/../.." && pwd)
WORK="$BUILD_DIR/tests/board/work/page"
rm -rf "$WORK"
mkdir -p "$WORK"

# pass, fail, check and poll, as the end-to-end suite has them.
source "$SOURCE_DIR/tests/e2e/game.sh"
source "$BOARD_TESTS/board_session.sh"
trap stop_board EXIT
trap 'exit 1' INT TERM

# The best run of each player, ranked; the other run of Ace Pilot, lower,
# is not on the board.
# One player sends two runs in a row: no limit of runs a second here.
start_board "$BUILD_DIR" "sqlite:$WORK/board.sqlite" "$WORK/board.log" --player-rate 0 ||
    fail "zeku-board starts on SQLite"
ace=$(claim_name "Ace Pilot") || fail "the name Ace Pilot is claimed"
second=$(claim_name "page_test-2.b") || fail "the name page_test-2.b is claimed"
best=$(submit_run "$ace" "$SOURCE_DIR/tests/replays/sim_clear_seed1.replay") ||
    fail "a run is submitted"
lower=$(submit_run "$ace" "$SOURCE_DIR/tests/replays/sim_idle_seed1.replay") ||
    fail "a second run of the same player is submitted"
other=$(submit_run "$second" "$SOURCE_DIR/tests/replays/sim_fire_held_seed3.replay") ||
    fail "another player's run is submitted"
for id in "$best" "$lower" "$other"; do
    poll 60 run_verified "$id" || fail "run $id is verified within 60 s ($(run_status "$id"))"
done
pass "three runs submitted with curl and verified"

NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$BOARD_URL/" "$WORK/page.png" >"$WORK/page.json" 2>"$WORK/browser.log" ||
    fail "the page loads in chromium (see $WORK/browser.log)"
rows=$(jq -c '[.rows[] | [.id, .rank, .name, .score]]' "$WORK/page.json")
check "the page shows the best run of each player, highest first, with its rank, name and score ($rows)" \
    [ "$rows" = "[[$best,\"1\",\"Ace Pilot\",\"128\"],[$other,\"2\",\"page_test-2.b\",\"54\"]]" ]
links=$(jq -c ".rows[0].links" "$WORK/page.json")
check "a row links to its run's replay and to watching it ($links)" \
    [ "$links" = "[\"api/v1/runs/$best/replay\",\"play/?watch=$best\"]" ]
check "the replay the page links to is the file submitted, byte for byte" \
    cmp <(curl -sf "$BOARD_URL/api/v1/runs/$best/replay") "$SOURCE_DIR/tests/replays/sim_clear_seed1.replay"
overflow=$(jq .overflow "$WORK/page.json")
check "the page fits a 360-pixel-wide phone ($overflow pixels too wide)" [ "$overflow" -le 0 ]
pass "the board's page (screenshot: $WORK/page.png)"
