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
BOARD="$BUILD_DIR/zeku-board"
WORK="$BUILD_DIR/tests/board/work/page"
rm -rf "$WORK"
mkdir -p "$WORK"

# pass and check as the end-to-end suite has them; boards, databases and
# curl as the board's other tests have them.
source "$SOURCE_DIR/tests/e2e/game.sh"
source "$BOARD_TESTS/board_harness.sh"
# The board serves board/page/ of its working directory.
cd "$SOURCE_DIR"

# One player sends two runs in a row: no limit of runs a second here.
use_database sqlite
start_board page --player-rate 0
URL=$URL_page
ace=$(claim "Ace Pilot")
second=$(claim "page_test-2.b")
[ -n "$ace" ] && [ -n "$second" ] || fail "two names are claimed"
# The best run of each player, ranked; the other run of Ace Pilot, lower,
# is not on the board.
ids=()
for run in "$ace sim_clear_seed1" "$ace sim_idle_seed1" "$second sim_fire_held_seed3"; do
    read -r key replay <<<"$run"
    submit "$key" "tests/replays/$replay.replay"
    expect_status 202 "submitting $replay"
    ids+=("$(field .id)")
done
for id in "${ids[@]}"; do
    settled "$id"
    [ "$(field .status)" = verified ] || fail "run $id is verified ($BODY)"
done
pass "three runs submitted with curl and verified"
best=${ids[0]} other=${ids[2]}
# Today's run: the second player starts it and sends a run from its seed.
api POST "$URL/api/v1/daily" -H "Authorization: Bearer $second" -d '{"attempt": "00000000000000000000000000000001"}'
expect_status 201 "starting today's run"
"$BUILD_DIR/zeku-sim" --seed "$(field .seed)" --frames 300 --record "$WORK/daily.replay" >/dev/null
submit "$second" "$WORK/daily.replay"
expect_status 202 "sending today's run"
daily=$(field .id)
settled "$daily"
[ "$(field .daily)" = "$(date -u +%F)" ] || fail "the run is today's ($BODY)"
pass "today's run started and sent with curl"

NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$URL/" "$WORK/page.png" >"$WORK/page.json" 2>"$WORK/browser.log" ||
    fail "the page loads in chromium (see $WORK/browser.log)"
rows=$(jq -c '[.rows[] | [.id, .rank, .name, .score]]' "$WORK/page.json")
check "the page shows the best run of each player, highest first, with its rank, name and score ($rows)" \
    [ "$rows" = "[[$best,\"1\",\"Ace Pilot\",\"128\"],[$other,\"2\",\"page_test-2.b\",\"54\"]]" ]
links=$(jq -c ".rows[0].links" "$WORK/page.json")
check "a row links to its run's replay and to watching it ($links)" \
    [ "$links" = "[\"api/v1/runs/$best/replay\",\"play/?watch=$best\"]" ]
check "the replay the page links to is the file submitted, byte for byte" \
    cmp <(curl -sf "$URL/api/v1/runs/$best/replay") tests/replays/sim_clear_seed1.replay
rows=$(jq -c '[.daily.rows[] | [.id, .rank, .name]]' "$WORK/page.json")
check "today's table beside the main one shows the day's run ($rows)" \
    [ "$rows" = "[[$daily,\"1\",\"page_test-2.b\"]]" ]
about=$(jq -r .daily.about "$WORK/page.json")
check "... with the time left in the day ($about)" grep -Eq '[0-9]+ (h [0-9]+ )?min left' <<<"$about"
days=$(jq -c .daily.days "$WORK/page.json")
check "... and a link to every day ($days)" [ "$days" = "[\"$(date -u +%F)\"]" ]
check "the page breaks none of the board's Content-Security-Policy" \
    bash -c "! grep -qi 'content security policy' '$WORK/browser.log'"
overflow=$(jq .overflow "$WORK/page.json")
check "the page fits a 360-pixel-wide phone ($overflow pixels too wide)" [ "$overflow" -le 0 ]
href=$(jq -r '.rows[0].player' "$WORK/page.json")
check "a name links to its player's page ($href)" [ "$href" = "player.html?name=Ace%20Pilot" ]

# The fastest clears: Ace Pilot's clear alone, with its time.
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$URL/?by=frames" "$WORK/fastest.png" >"$WORK/fastest.json" 2>>"$WORK/browser.log" ||
    fail "the fastest clears load"
rows=$(jq -c '[.rows[] | [.id, .rank, .name, .score]]' "$WORK/fastest.json")
check "the fastest clears show each player's clear with its time ($rows)" \
    [ "$rows" = "[[$best,\"1\",\"Ace Pilot\",\"48.1 s\"]]" ]

# Ace Pilot's daily runs over the last twelve days, but the 4th and 9th,
# straight into the database: the player's page shows the streak and a chart.
sql "INSERT INTO runs (player_id, digest, replay, seed, live, status, score, outcome, frames,
                       submitted_at, verified_at, daily)
         SELECT p.id, 'daily ' || k.value, CAST('daily' AS BLOB), 1, 1, 'verified',
                20 + 7 * k.value, 'game-over', 900, unixepoch() - 86400 * k.value, unixepoch(),
                date('now', '-' || k.value || ' days')
         FROM players p, generate_series(1, 12) k
         WHERE p.name = 'Ace Pilot' AND k.value NOT IN (4, 9);" || fail "daily runs are seeded"
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$URL/$href" "$WORK/player.png" >"$WORK/player.json" 2>>"$WORK/browser.log" ||
    fail "the player's page loads"
facts=$(jq -c '.facts' "$WORK/player.json")
check "the player's page shows their best run, fastest clear, runs and streak ($facts)" \
    [ "$facts" = '[["Best run","128 points, clear, '"$(date -u +%F)"'"],["Fastest clear","48.1 s (2,888 frames), '"$(date -u +%F)"'"],["Runs","12 verified, on 11 days"],["Daily streak","3 days now; the longest 4 days"]]' ]
check "... a chart of a bar for each of the ten days played" [ "$(jq .bars "$WORK/player.json")" = 10 ]
check "... its runs, newest first" [ "$(jq .runs "$WORK/player.json")" = 12 ]
check "... and fits the phone" [ "$(jq .overflow "$WORK/player.json")" -le 0 ]
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$URL/player.html?name=Nobody" "$WORK/nobody.png" >"$WORK/nobody.json" 2>>"$WORK/browser.log" ||
    fail "a page of no player loads"
check "the page of a name nobody holds says so" \
    grep -q "never claimed, or it was taken off the board" <<<"$(jq -r .status "$WORK/nobody.json")"
check "the pages break none of the board's Content-Security-Policy" \
    bash -c "! grep -qi 'content security policy' '$WORK/browser.log'"

# A phone brings a name claimed with curl: by a link code, and, its storage
# cleared, by the recovery code; then it forgets itself.
api POST "$URL/api/v1/players" -d '{"name": "Phone Pilot", "label": "desktop"}'
expect_status 201 "claiming Phone Pilot"
phone_key=$(field .key) phone_recovery=$(field .recovery)
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/device_driver.js" \
    "$URL/" "$phone_key" "$phone_recovery" "$WORK/device.png" >"$WORK/device.json" 2>>"$WORK/browser.log" ||
    fail "the phone goes through its steps (see $WORK/device.json and $WORK/browser.log)"
seen() { jq -r "$1" "$WORK/device.json"; }
seen_json() { jq -c "$1" "$WORK/device.json"; }
check "a fresh browser holds no name and offers to bring one ($(seen .fresh))" \
    grep -q "holds no name" <<<"$(seen .fresh)"
check "a link code typed in lower case brings Phone Pilot ($(seen .linked))" \
    grep -q "^This browser is Phone Pilot on the board, on 2 devices" <<<"$(seen .linked)"
check "... the name links to its page, the devices are listed ($(seen_json .devices))" \
    [ "$(seen .nameHref) $(seen '.devices | length') $(seen '.devices[1]')" = \
        "player.html?name=Phone%20Pilot 2 browser (this browser), added $(date -u +%F), last used $(date -u +%F)" ]
check "... and the page fits the phone" [ "$(seen .overflow)" -le 0 ]
check "after a reload the browser still holds it" grep -q "^This browser is Phone Pilot" <<<"$(seen .reloaded)"
check "a link code the page shows ($(seen .shownCode)) brings the name to another client" \
    [ "$(seen '"\(.taken.status) \(.taken.body.name)"')" = "201 Phone Pilot" ]
check "its storage cleared, the browser holds no name" grep -q "holds no name" <<<"$(seen .cleared)"
check "the recovery code brings it back ($(seen .recovered))" \
    grep -q "^This browser is Phone Pilot on the board, on 4 devices" <<<"$(seen .recovered)"
check "... with a new recovery code shown ($(seen .newRecovery)), the old one used up" \
    [ "$(seen .newRecovery | grep -cE '^([A-Z]{5}-){4}[A-Z]{5}$') $(seen .oldRecoveryAgain)" = "1 404" ]
check "forgotten, the browser's key is taken away on the board ($(seen_json .devicesAfter))" \
    [ "$(seen_json .devicesAfter)" = '["desktop","browser","tablet"]' ]
check "... and the page says so ($(seen .forgottenNote))" grep -q "is forgotten" <<<"$(seen .forgottenNote)"

# Sixty more players' runs, straight into the database:
# two pages, the second reached by the cursor the first gives.
sql "INSERT INTO players (name, key_hash, created_at)
         SELECT 'seeded ' || value, 'seeded ' || value, 1765000000 FROM generate_series(1, 60);
     INSERT INTO runs (player_id, digest, replay, seed, live, status, score, outcome, frames,
                       submitted_at, verified_at)
         SELECT id, name, CAST('seeded' AS BLOB), 1, 0, 'verified', 1000 - id, 'game-over', 3000,
                1765000000, 1765000000
         FROM players WHERE name LIKE 'seeded %';
     INSERT INTO best_runs (player_id, run_id, score)
         SELECT player_id, id, score FROM runs WHERE digest LIKE 'seeded %';" ||
    fail "sixty runs are seeded"
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$URL/" "$WORK/first.png" >"$WORK/first.json" 2>>"$WORK/browser.log" ||
    fail "the first of two pages loads"
next=$(jq -r .next "$WORK/first.json")
check "a full first page links to the next by the board's cursor ($next)" \
    grep -Eq '[?]page=2&after=[0-9]+%3A[0-9]+%3A50$' <<<"$next"
NODE_PATH="$SOURCE_DIR/tests/web/node_modules" node "$BOARD_TESTS/page_driver.js" \
    "$next" "$WORK/second.png" >"$WORK/second.json" 2>>"$WORK/browser.log" ||
    fail "the second page loads"
ranks=$(jq -c '[.rows[] | .rank | tonumber] | [first, last, length]' "$WORK/second.json")
check "... which shows the rows after it, ranked on ($ranks)" [ "$ranks" = "[51,62,12]" ]
check "... as page 2, with no page after it and the first before it" \
    [ "$(jq -c '[.pageNumber, .next, (.previous | test("[?]page=1$"))]' "$WORK/second.json")" = '["page 2",null,true]' ]
pass "the board's page (screenshot: $WORK/page.png)"
