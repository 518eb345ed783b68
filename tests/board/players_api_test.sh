#!/usr/bin/env bash
# One player on several devices, and their own page, as clients meet them on
# a real database of the kind given:
#   players_api_test.sh sqlite|postgres ZEKU_BOARD ZEKU_SIM
# a name brought to a phone by a link code, good once and for ten minutes,
# wrong codes from one address made to wait, two devices sending under one
# name, a device taken away, the recovery code, and the player's page: runs by
# cursor, the fastest clear and the daily streak over days (board processes
# whose clock the test moves stand for other days).
set -uo pipefail
KIND=$1 BOARD=$2 SIM=$3
source "$(dirname "$0")/board_harness.sh"
CODE='[BCDFGHJKMNPRTVWX]'

use_database "$KIND"
start_board main --address-rate 0 --player-rate 0 --workers 1
URL=$URL_main
new_key() { head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n'; }
me() { api GET "$URL/api/v1/me" -H "Authorization: Bearer $1"; }

# A claim gives a recovery code, shown once.
api POST "$URL/api/v1/players" -d '{"name": "Desk Pilot", "label": "desktop"}'
expect_status 201 "claiming Desk Pilot"
DESK=$(field .key) RECOVERY=$(field .recovery)
[[ $RECOVERY =~ ^($CODE{5}-){4}$CODE{5}$ ]] || fail "a recovery code in five groups: $BODY"
me "$DESK"
expect_status 200 "who the desktop is"
[ "$(field '"\(.name) \(.devices | length) \(.devices[0].label) \(.devices[0].this)"')" = \
    "Desk Pilot 1 desktop true" ] && [ "$(field .recovery.made)" != null ] || fail "$BODY"
api GET "$URL/api/v1/me"
expect_status 401 "who, without a key"

# A link code brings the name to a phone that made its own key, once.
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $DESK"
expect_status 201 "a link code"
LINK=$(field .code)
[[ $LINK =~ ^$CODE{4}-$CODE{4}$ ]] && [ "$(field .minutes)" = 10 ] || fail "$BODY"
PHONE=$(new_key)
typed=$(tr 'A-Z-' 'a-z ' <<<"$LINK")
api POST "$URL/api/v1/links" -d "{\"code\": \"$typed\", \"key\": \"$PHONE\", \"label\": \"phone\"}"
expect_status 201 "the code typed in lower case with a space"
[ "$(field .name) $(field .key)" = "Desk Pilot $PHONE" ] || fail "$BODY"
api POST "$URL/api/v1/links" -d "{\"code\": \"$LINK\", \"key\": \"$(new_key)\"}"
expect_status 404 "the code a second time"
for body in '{}' '{"code": "WDJB"}' '{"code": "WDJB-MJHT", "key": "short"}' \
    '{"code": "WDJB-MJHT", "label": ""}' '{"code": "WDJB-MJHT", "label": "\u009b2Jphone"}' \
    '{"code": "WDJB-MJHT", "label": "\u202eenohp"}' '[1]'; do
    api POST "$URL/api/v1/links" -d "$body"
    expect_status 400 "link $body"
done
api POST "$URL/api/v1/players" -d '{"name": "desk pilot"}'
expect_status 409 "the name from a third device"
[[ $(field .error) == *"link code"*"recovery code"* ]] || fail "the 409 names the ways: $BODY"

# Both devices send; the runs are Desk Pilot's, on one page.
for k in 1 2 3; do "$SIM" --seed "$((40 + k))" --frames 300 --record "$SCRATCH/run$k.replay" >/dev/null; done
submit "$DESK" "$SCRATCH/run1.replay"
expect_status 202 "the desktop's run"
RUN1=$(field .id)
submit "$PHONE" "$SCRATCH/run2.replay"
expect_status 202 "the phone's run"
RUN2=$(field .id)
submit "$PHONE" tests/replays/sim_clear_seed1.replay
expect_status 202 "the phone's clear"
CLEAR=$(field .id)
for run in "$RUN1" "$RUN2" "$CLEAR"; do settled "$run"; done
api GET "$URL/api/v1/players/Desk%20Pilot/runs?limit=2"
expect_status 200 "the player's runs"
[ "$(field '[.runs[].id] | join(" ")')" = "$CLEAR $RUN2" ] || fail "newest first: $BODY"
api GET "$URL/api/v1/players/Desk%20Pilot/runs?limit=2&after=$(field .next)"
[ "$(field '[.runs[].id] | join(" ")') $(field .next)" = "$RUN1 null" ] || fail "page 2: $BODY"
api GET "$URL/api/v1/players/desk%20PILOT"
expect_status 200 "the player's page, the name in another case"
[ "$(field '"\(.name) \(.runs) \(.days) \(.fastest_clear.id) \(.best.id != null)"')" = \
    "Desk Pilot 3 1 $CLEAR true" ] || fail "$BODY"
api GET "$URL/api/v1/board?by=frames"
[ "$(field '"\(.runs | length) \(.runs[0].id) \(.runs[0].rank) \(.next)"')" = "1 $CLEAR 1 null" ] ||
    fail "the fastest clears: $BODY"
for path in "board?by=time" "daily/today?by=name" "players/Nobody" "players/Nobody/runs" \
    "players/Desk%20Pilot/runs?after=x" "players/Desk%20Pilot/runs?limit=101"; do
    api GET "$URL/api/v1/$path"
    [[ $STATUS == 4?? ]] && [ -n "$(field .error)" ] || fail "$path: $STATUS $BODY"
done

# The phone, lost, is taken away: its key answers 401 at once, and the link
# code its finder made on it brings the name to no other device.
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $PHONE"
expect_status 201 "a link code made on the phone"
FINDERS_LINK=$(field .code)
me "$DESK"
PHONE_ID=$(field '.devices[] | select(.label == "phone") | .id')
DESK_ID=$(field .device)
api DELETE "$URL/api/v1/me/devices/$PHONE_ID" -H "Authorization: Bearer $DESK"
expect_status 200 "the phone taken away"
[ "$(field '.recovery.made != null')" = true ] || fail "the code made before the phone stays: $BODY"
me "$PHONE"
expect_status 401 "the phone's key"
submit "$PHONE" "$SCRATCH/run3.replay"
expect_status 401 "a run from the phone"
api POST "$URL/api/v1/links" --interface 127.0.0.6 -d "{\"code\": \"$FINDERS_LINK\"}"
expect_status 404 "the phone's link code once the phone is taken away"
# A recovery code made since the phone was added may be its finder's: it
# goes with the phone. One made before, as Desk Pilot's was, stays.
api POST "$URL/api/v1/players" -d '{"name": "Lost Phone"}'
OWNER=$(field .key)
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $OWNER"
api POST "$URL/api/v1/links" -d "{\"code\": \"$(field .code)\", \"label\": \"phone\"}"
FOUND=$(field .key) FOUND_ID=$(field .device)
# The board counts time in the database's seconds: the finder's code is
# made in one after the phone was added.
me "$OWNER"
added=$(date -d "$(field ".devices[] | select(.id == $FOUND_ID) | .added")" +%s)
database_now() {
    case $DB_URL in
    sqlite:*) sql "SELECT unixepoch();" ;;
    *) sql "SELECT CAST(EXTRACT(EPOCH FROM now()) AS BIGINT);" ;;
    esac
}
after_second() { [ "$(database_now)" -gt "$1" ]; }
wait_for 3 "the second after the phone was added" after_second "$added"
api POST "$URL/api/v1/me/recovery" -H "Authorization: Bearer $FOUND"
FINDERS_RECOVERY=$(field .recovery)
api DELETE "$URL/api/v1/me/devices/$FOUND_ID" -H "Authorization: Bearer $OWNER"
expect_status 200 "the found phone taken away"
[ "$(field .recovery)" = null ] || fail "the answer says the recovery code went too: $BODY"
api POST "$URL/api/v1/recover" --interface 127.0.0.7 \
    -d "{\"name\": \"Lost Phone\", \"code\": \"$FINDERS_RECOVERY\"}"
expect_status 404 "the recovery code made on the phone once it is taken away"
api DELETE "$URL/api/v1/me/devices/$DESK_ID" -H "Authorization: Bearer $DESK"
expect_status 409 "the last device"

# Recovery: a new device and a new code; the old one is used up, and so are
# the link codes made before it, on devices that may be in other hands.
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $DESK"
LINK=$(field .code)
api POST "$URL/api/v1/recover" -d "{\"name\": \"Desk Pilot\", \"code\": \"$RECOVERY\", \"label\": \"laptop\"}"
expect_status 201 "recovered"
LAPTOP=$(field .key) RECOVERY2=$(field .recovery)
[ "$RECOVERY2" != "$RECOVERY" ] && [ "$(field .name)" = "Desk Pilot" ] || fail "$BODY"
me "$LAPTOP"
[ "$(field '[.devices[].label] | join(",")')" = "desktop,laptop" ] || fail "$BODY"
api POST "$URL/api/v1/recover" -d "{\"name\": \"Desk Pilot\", \"code\": \"$RECOVERY\"}"
expect_status 404 "the used recovery code"
api POST "$URL/api/v1/links" --interface 127.0.0.6 -d "{\"code\": \"$LINK\"}"
expect_status 404 "a link code made before the recovery"
api POST "$URL/api/v1/me/recovery" -H "Authorization: Bearer $LAPTOP"
expect_status 201 "a new recovery code"
api POST "$URL/api/v1/recover" -d "{\"name\": \"Desk Pilot\", \"code\": \"$RECOVERY2\"}"
expect_status 404 "the code the new one replaced"
# The code sent from eight devices at once (each from an address of its
# own): one brings the name back, the others find it used.
api POST "$URL/api/v1/me/recovery" -H "Authorization: Bearer $LAPTOP"
RECOVERY3=$(field .recovery)
me "$LAPTOP"
DEVICES=$(field '.devices | length')
senders=()
for k in 1 2 3 4 5 6 7 8; do
    curl -s -o /dev/null -w '%{http_code}\n' --interface "127.0.3.$k" \
        -d "{\"name\": \"Desk Pilot\", \"code\": \"$RECOVERY3\"}" "$URL/api/v1/recover" \
        >"$SCRATCH/recover$k" &
    senders+=($!)
done
wait "${senders[@]}"
[ "$(cat "$SCRATCH"/recover? | sort | uniq -c | tr -s ' ' | tr '\n' ' ')" = " 1 201  7 404 " ] ||
    fail "one recovery of eight at once: $(cat "$SCRATCH"/recover?)"
me "$LAPTOP"
[ "$(field '.devices | length')" = $((DEVICES + 1)) ] || fail "one device more: $BODY"

# Five wrong codes from one address: the sixth waits, even a right one;
# another address does not.
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $DESK"
LINK=$(field .code)
for k in 1 2 3 4 5; do
    api POST "$URL/api/v1/links" --interface 127.0.0.5 -d '{"code": "BBBB-BBBB"}'
    expect_status 404 "wrong code $k"
done
HEADERS=$(curl -s -D - -o /dev/null --interface 127.0.0.5 -d "{\"code\": \"$LINK\"}" "$URL/api/v1/links")
grep -q '^HTTP/1.1 429' <<<"$HEADERS" && grep -qi '^retry-after: [1-9]' <<<"$HEADERS" ||
    fail "the sixth code from 127.0.0.5 waits: $HEADERS"
api POST "$URL/api/v1/links" -d "{\"code\": \"$LINK\"}"
expect_status 201 "the code from another address"

# Eleven minutes on: a code made now has run out, and the address may try again.
api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $DESK"
LINK=$(field .code)
ZEKU_BOARD_CLOCK_OFFSET=660 start_board later --address-rate 0 --player-rate 0 --workers 1
api POST "$URL_later/api/v1/links" -d "{\"code\": \"$LINK\"}"
expect_status 404 "a code after ten minutes"
api POST "$URL_later/api/v1/links" --interface 127.0.0.5 -d '{"code": "BBBB-BBBB"}'
expect_status 404 "a wrong code from 127.0.0.5 once its ten minutes are over"

# The streak: daily runs five, four and three days ago, none two days ago,
# yesterday and today; and two days on, with none since.
DAY=86400
for ago in 5 4 3 1 0; do
    ZEKU_BOARD_CLOCK_OFFSET=$((-ago * DAY)) start_board "ago$ago" --address-rate 0 \
        --player-rate 0 --workers 1
    url_var=URL_ago$ago
    api POST "${!url_var}/api/v1/daily" -H "Authorization: Bearer $DESK" \
        -d "{\"attempt\": \"$(new_key | head -c 32)\"}"
    expect_status 201 "the daily run $ago days ago"
    "$SIM" --seed "$(field .seed)" --frames 300 --record "$SCRATCH/day$ago.replay" >/dev/null
    URL=${!url_var}
    submit "$DESK" "$SCRATCH/day$ago.replay"
    expect_status 202 "the run of $ago days ago"
    [ "$(field .daily)" != null ] || fail "counted for its day: $BODY"
    settled "$(field .id)"
done
URL=$URL_main
api GET "$URL/api/v1/players/Desk%20Pilot"
[ "$(field '"\(.streak.current) \(.streak.best) \(.daily | length) \(.days)"')" = "2 3 5 5" ] ||
    fail "a streak of two after a missed day, the best three: $BODY"
[ "$(field '.daily[-1] | "\(.day) \(.rank)"')" = "$(date -u +%F) 1" ] || fail "$BODY"
ZEKU_BOARD_CLOCK_OFFSET=$((2 * DAY)) start_board after --address-rate 0 --player-rate 0 --workers 1
api GET "$URL_after/api/v1/players/Desk%20Pilot"
[ "$(field '"\(.streak.current) \(.streak.best)"')" = "0 3" ] || fail "a day missed: $BODY"

# Taken off the board, the name has no page.
api DELETE "$URL/api/v1/players/Desk%20Pilot" -H "Authorization: Bearer $LAPTOP"
expect_status 200 "taken off by a device that holds it"
api GET "$URL/api/v1/players/Desk%20Pilot"
expect_status 404 "the page of a name taken off"
echo "players on $KIND: passed"
