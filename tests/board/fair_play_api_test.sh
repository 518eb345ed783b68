#!/usr/bin/env bash
# Fair competition as a client meets it, on a real database of the kind given:
#   fair_play_api_test.sh sqlite|postgres ZEKU_BOARD ZEKU_SIM
# names that look alike, copies of a run under another name, and the daily
# run: one seed a day agreed by two board processes, one attempt a player,
# runs counted for the day or not, and the seed hidden until the day is over
# (a board process whose clock the test moves stands for the next day).
set -uo pipefail
KIND=$1 BOARD=$2 SIM=$3
source "$(dirname "$0")/board_harness.sh"
RUN=tests/replays/sim_clear_seed1.replay

use_database "$KIND"
start_board main --address-rate 0 --player-rate 0 --names-per-address 0 \
    --daily-attempts-per-address 0 --workers 1
start_board other --address-rate 0 --player-rate 0 --daily-attempts-per-address 0 --workers 1
URL=$URL_main

# Names: one a look; the holder's own key still answers 200.
ACE=$(claim "Ace Pilot")
for name in "ace pilot" "Ace  Pilot" "ACE PILOT" "aCe   piLot"; do
    api POST "$URL/api/v1/players" -d "{\"name\": \"$name\"}"
    expect_status 409 "'$name' after 'Ace Pilot'"
    [[ $(field .error) == *"'Ace Pilot'"* ]] || fail "409 names the name that holds it: $BODY"
done
api POST "$URL/api/v1/players" -d "{\"name\": \"ace pilot\", \"key\": \"$ACE\"}"
expect_status 200 "the holder's key with another spelling"
[ "$(field .name)" = "Ace Pilot" ] || fail "shown as its owner typed it: $BODY"
BOB=$(claim "Ace Pilots")

# Copies: another date, header or layout of the pads is the same run.
sed 's/^date .*/date 2026-12-15T08:00:00+0100/' "$RUN" >"$SCRATCH/other_date.replay"
sed 's/^best no$/best yes/' "$RUN" >"$SCRATCH/other_header.replay"
sed '0,/^24\*8 16\*52 #/s//24*4 24*4 16*52 #/' "$RUN" >"$SCRATCH/other_layout.replay"
submit "$ACE" "$RUN"
expect_status 202 "the run sent first"
ORIGINAL=$(field .id)
settled "$ORIGINAL"
for copy in other_date other_header other_layout; do
    cmp -s "$SCRATCH/$copy.replay" "$RUN" && fail "$copy differs from the run"
    submit "$BOB" "$SCRATCH/$copy.replay"
    expect_status 409 "$copy under another name"
    [ "$(field .error)" = "this run is already on the board as run $ORIGINAL" ] &&
        [ "$(field .run)" = "$ORIGINAL" ] || fail "$copy: $BODY"
    submit "$ACE" "$SCRATCH/$copy.replay"
    expect_status 202 "$copy from its own player, answered as before"
done
submit "$ACE" "$RUN"
expect_status 201 "the same bytes again"
[ "$(field .id)" = "$ORIGINAL" ] || fail "$BODY"

# Copies that the game plays as the run: each verified, then refused as the
# first run's, and answered 409 when sent again.
pads_of() { sed '1,/^$/d' "$1"; }
sed '0,/^24\*8 16\*52 #/s//56*8 16*52 #/' "$RUN" >"$SCRATCH/unread_bit.replay"
sed '0,/^24\*8 16\*52 #/s//24*8 22*52 #/' "$RUN" >"$SCRATCH/left_and_right.replay"
# A shot leaves in frame 0 and then every tenth frame: fire let go in
# frames 1 to 7 starts none the fewer.
sed '0,/^24\*8 16\*52 #/s//24*1 8*7 16*52 #/' "$RUN" >"$SCRATCH/fire_let_go.replay"
"$SIM" --seed 1 --input <(pads_of "$RUN") --frames 2887 --record "$SCRATCH/cut_short.replay" >/dev/null
# Gil quits a run of seed 77 that moved for a sixth of a second; Hal plays
# on from where it ended.
GIL=$(claim Gil)
HAL=$(claim Hal)
"$SIM" --seed 77 --input <(echo 2*10 16*890) --frames 900 --record "$SCRATCH/quit.replay" >/dev/null
"$SIM" --seed 77 --input <(echo 2*10 16*890 20*60 18*60) --frames 1200 \
    --record "$SCRATCH/gone_on.replay" >/dev/null
submit "$GIL" "$SCRATCH/quit.replay"
expect_status 202 "Gil's quit run"
QUIT=$(field .id)
settled "$QUIT"
[ "$(field .status)" = verified ] || fail "Gil's run: $BODY"
for copy in unread_bit:$ORIGINAL left_and_right:$ORIGINAL fire_let_go:$ORIGINAL \
    cut_short:$ORIGINAL gone_on:$QUIT; do
    file=$SCRATCH/${copy%%:*}.replay holder=${copy#*:}
    [ "$(sim_verdict "$file" | cut -d' ' -f1)" = 0 ] || fail "$file does not verify"
    submit "$HAL" "$file"
    expect_status 202 "${copy%%:*}, new bytes"
    settled "$(field .id)"
    [ "$(field .status) $(field .error)" = \
        "refused this run is already on the board as run $holder" ] || fail "${copy%%:*}: $BODY"
    submit "$HAL" "$file"
    expect_status 409 "${copy%%:*} sent again"
    [ "$(field .error)" = "this run is already on the board as run $holder" ] &&
        [ "$(field .run)" = "$holder" ] || fail "${copy%%:*}: $BODY"
done
# The player's own copy is theirs; a run of seed 1 that turns away at frame
# 101 is another run.
sed 's/^best no$/best yes/' "$SCRATCH/unread_bit.replay" >"$SCRATCH/own_copy.replay"
submit "$ACE" "$SCRATCH/own_copy.replay"
expect_status 202 "Ace's own copy"
settled "$(field .id)"
[ "$(field .status)" = verified ] || fail "Ace's own copy: $BODY"
"$SIM" --seed 1 --input <(echo 24*8 16*52 16*36 18*5 20*200) --frames 1500 \
    --record "$SCRATCH/parted.replay" >/dev/null
submit "$HAL" "$SCRATCH/parted.replay"
expect_status 202 "a run that parts after frame 100"
settled "$(field .id)"
[ "$(field .status)" = verified ] || fail "a run that parts after frame 100: $BODY"

# The daily run: one seed a day, from whichever board process is asked.
CY=$(claim Cy)
DAN=$(claim Dan)
ATTEMPT=0123456789abcdef0123456789abcdef
daily() { api POST "$1/api/v1/daily" -H "Authorization: Bearer $2" -d "{\"attempt\": \"$3\"}"; }
daily "$URL" "$CY" "$ATTEMPT"
expect_status 201 "Cy starts today's run"
FIRST=$BODY
DAY=$(field .day) SEED=$(field .seed)
[ "$DAY" = "$(date -u +%F)" ] && [ "$(field .ends)" = "$(date -u -d tomorrow +%FT00:00:00Z)" ] ||
    fail "today, ending at midnight UTC: $BODY"
daily "$URL_other" "$CY" "$ATTEMPT"
expect_status 201 "the same attempt again, at the other board process"
[ "$BODY" = "$FIRST" ] || fail "answered the same: $FIRST then $BODY"
daily "$URL" "$CY" fedcba9876543210fedcba9876543210
expect_status 409 "a second attempt"
[[ $(field .error) =~ ^"today's run was started at "[0-2][0-9]:[0-5][0-9]$ ]] || fail "$BODY"
daily "$URL_other" "$DAN" 11111111111111111111111111111111
expect_status 201 "Dan at the other board process"
[ "$(field .seed)" = "$SEED" ] || fail "both processes give the day's one seed: $SEED, $BODY"
for body in '{}' '{"attempt": "short"}' '{"attempt": "0123456789ABCDEF0123456789ABCDEF"}' 'x'; do
    api POST "$URL/api/v1/daily" -H "Authorization: Bearer $DAN" -d "$body"
    expect_status 400 "attempt $body"
done
api POST "$URL/api/v1/daily" -d "{\"attempt\": \"$ATTEMPT\"}"
expect_status 401 "a daily run without a key"

# Cy's run from the day's seed is daily; Dan's from another seed is not.
# Each player steers their own way: the same play from the day's seed would
# be one run.
"$SIM" --seed "$SEED" --input <(echo 2*10) --frames 400 --record "$SCRATCH/cy.replay" >/dev/null
"$SIM" --seed "$((SEED ^ 1))" --frames 400 --record "$SCRATCH/dan_other.replay" >/dev/null
submit "$CY" "$SCRATCH/cy.replay"
expect_status 202 "Cy's daily run"
[ "$(field .daily)" = "$DAY" ] || fail "202 says it is the day's: $BODY"
CY_RUN=$(field .id)
submit "$DAN" "$SCRATCH/dan_other.replay"
expect_status 202 "Dan's run of another seed"
DAN_OTHER=$(field .id)
settled "$CY_RUN"
[ "$(field .daily) $(field .daily_rank) $(field .seed) $(field .live)" = "$DAY 1 null true" ] ||
    fail "Cy's run is the day's first, live, its seed hidden: $BODY"
api GET "$URL/api/v1/runs/$CY_RUN/replay"
expect_status 403 "the replay of a daily run before the day is over"
settled "$DAN_OTHER"
[ "$(field .daily)" = null ] || fail "another seed is no daily run: $BODY"
api GET "$URL/api/v1/board?limit=10"
jq -e ".runs[] | select(.id == $CY_RUN)" <<<"$BODY" >/dev/null ||
    fail "a daily run is on the main board too: $BODY"

# Until the day is over its seed is hidden, from every process.
for url in "$URL" "$URL_other"; do
    api GET "$url/api/v1/daily/today"
    expect_status 200 "today's table"
    [ "$(field '"\(.day) \(.seed) \(.players)"')" = "$DAY null 2" ] ||
        fail "today, seed hidden, two players: $BODY"
    [ "$(field '.runs[0] | "\(.rank) \(.id) \(.name)"')" = "1 $CY_RUN Cy" ] || fail "$BODY"
done

# Boards whose clock the test moves: half an hour and two minutes before
# midnight, five and eleven minutes after. A run sent long after its attempt
# started (the seed played over and over offline) is not the day's; one
# sent after the day and its grace is not; one within the grace is; once the
# day is over its seed is public.
MIDNIGHT=$(date -u -d "tomorrow 00:00" +%s)
at_midnight_plus() { echo $((MIDNIGHT - $(date +%s) + $1)); }
for board in early:-1800 before:-120 grace:300 late:660; do
    ZEKU_BOARD_CLOCK_OFFSET=$(at_midnight_plus "${board#*:}") \
        start_board "${board%%:*}" --address-rate 0 --player-rate 0 --daily-attempts-per-address 0 \
            --workers 1
done
# late_daily PLAYER ATTEMPT FRAMES STARTED_AT SENT_AT PAD: sets STATUS and
# BODY; the run holds PAD for its first ten frames.
late_daily() {
    local key
    key=$(claim "$1")
    daily "$4" "$key" "$2"
    expect_status 201 "$1 starts today's run"
    "$SIM" --seed "$SEED" --input <(echo "$6*10") --frames "$3" \
        --record "$SCRATCH/$1.replay" >/dev/null
    URL=$5
    submit "$key" "$SCRATCH/$1.replay"
    expect_status 202 "$1's run"
}
late_daily Gus 33333333333333333333333333333333 300 "$URL_early" "$URL_before" 4
[ "$(field .daily)" = null ] || fail "sent 28 minutes after the start it is not the day's: $BODY"
late_daily Fay 44444444444444444444444444444444 500 "$URL_before" "$URL_late" 8
[ "$(field .daily)" = null ] || fail "after the grace it is not the day's: $BODY"
late_daily Eve 22222222222222222222222222222222 600 "$URL_before" "$URL_grace" 10
[ "$(field .daily)" = "$DAY" ] || fail "within the grace it is the day's: $BODY"
settled "$(field .id)"
api GET "$URL_late/api/v1/daily/$DAY?limit=1"
expect_status 200 "the day, once over"
[ "$(field .seed)" = "$SEED" ] && [ "$(field '.runs | length')" = 1 ] || fail "$BODY"
NEXT=$(field .next)
api GET "$URL_late/api/v1/daily/$DAY?limit=1&after=$NEXT"
[ "$(field '.runs[0].rank')" = 2 ] || fail "the page after $NEXT starts at rank 2: $BODY"
api GET "$URL_late/api/v1/daily/today"
[ "$(field .seed)" = null ] && [ "$(field .day)" != "$DAY" ] || fail "the next day: $BODY"
api GET "$URL_late/api/v1/daily"
[ "$(field '.days[0].day')" = "$DAY" ] || fail "the days list: $BODY"
# Within the grace the day's runs may still be sent: its seed and replays
# stay hidden until the grace is over.
api GET "$URL_grace/api/v1/daily/$DAY"
[ "$(field .seed)" = null ] || fail "the seed during the grace: $BODY"
api GET "$URL_grace/api/v1/runs/$CY_RUN"
[ "$(field .seed)" = null ] || fail "a daily run's seed during the grace: $BODY"
api GET "$URL_grace/api/v1/runs/$CY_RUN/replay"
expect_status 403 "a daily run's replay during the grace"
api GET "$URL_late/api/v1/runs/$CY_RUN"
[ "$(field .seed)" = "$SEED" ] || fail "a daily run's seed once the grace is over: $BODY"
api GET "$URL_late/api/v1/runs/$CY_RUN/replay"
expect_status 200 "a daily run's replay once the grace is over"
for path in "daily/2026-02-30" "daily/yesterday" "daily/$DAY?after=12" "daily/$DAY?limit=0"; do
    api GET "$URL_main/api/v1/$path"
    [[ $STATUS == 4?? ]] && [ -n "$(field .error)" ] || fail "$path: $STATUS $BODY"
done

# One attempt a day for the name and for the key: taking the name off and
# claiming it again, or claiming it with another key, starts nothing.
URL=$URL_main
JO=$(claim Jo)
daily "$URL" "$JO" 55555555555555555555555555555555
expect_status 201 "Jo starts today's run"
api DELETE "$URL/api/v1/players/Jo" -H "Authorization: Bearer $JO"
expect_status 200 "Jo taking her name off"
api POST "$URL/api/v1/players" -d "{\"name\": \"Jo\", \"key\": \"$JO\"}"
expect_status 201 "Jo claiming it again"
daily "$URL" "$JO" 66666666666666666666666666666666
expect_status 409 "Jo's second attempt after claiming her name again"
api DELETE "$URL/api/v1/players/Jo" -H "Authorization: Bearer $JO"
JO_AGAIN=$(claim JO)
daily "$URL" "$JO_AGAIN" 77777777777777777777777777777777
expect_status 409 "the name's second attempt with another key"
# Nor do the keys of Kit's other devices, once they no longer hold it:
# the phone taken away, the tablet's name taken off.
KIT=$(claim Kit)
linked_key() {
    local key
    key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
    api POST "$URL/api/v1/me/links" -H "Authorization: Bearer $KIT"
    api POST "$URL/api/v1/links" -d "{\"code\": \"$(field .code)\", \"key\": \"$key\"}"
    expect_status 201 "a device of Kit's"
    echo "$(field .device) $key"
}
read -r PHONE_ID KIT_PHONE < <(linked_key)
read -r _ KIT_TABLET < <(linked_key)
daily "$URL" "$KIT" 99999999999999999999999999999999
expect_status 201 "Kit starts today's run"
api DELETE "$URL/api/v1/me/devices/$PHONE_ID" -H "Authorization: Bearer $KIT"
expect_status 200 "Kit's phone taken away"
api DELETE "$URL/api/v1/players/Kit" -H "Authorization: Bearer $KIT"
expect_status 200 "Kit taking her name off"
for device in Lev:$KIT_PHONE Mo:$KIT_TABLET; do
    api POST "$URL/api/v1/players" -d "{\"name\": \"${device%%:*}\", \"key\": \"${device#*:}\"}"
    expect_status 201 "${device%%:*} claimed with a key that held Kit"
    daily "$URL" "${device#*:}" aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
    expect_status 409 "a second attempt for a key that held Kit, as ${device%%:*}"
done

# Names that start the day's run from one address: past the limit 429 with
# the reason; an attempt already started is still answered.
STARTED=$(sql "SELECT COUNT(*) FROM daily_attempts WHERE day = '$(date -u +%F)'
               AND started_from = '127.0.0.1';")
start_board attempts --address-rate 0 --player-rate 0 --names-per-address 0 \
    --daily-attempts-per-address "$STARTED" --workers 1
URL=$URL_attempts
IDA=$(claim Ida)
daily "$URL" "$IDA" 88888888888888888888888888888888
expect_status 429 "a name past the day's attempts from 127.0.0.1"
[[ $(field .error) == "$STARTED names started today's run from 127.0.0.1"* ]] || fail "$BODY"
curl -s -D - -o /dev/null -H "Authorization: Bearer $IDA" -d '{"attempt": "88888888888888888888888888888888"}' \
    "$URL/api/v1/daily" | grep -qi '^retry-after: [0-9]' || fail "429 says when to try again"
daily "$URL" "$DAN" 11111111111111111111111111111111
expect_status 201 "Dan's attempt asked for again"

# Moderation on the database while the boards run: they follow at once.
moderate() { "$BOARD" moderate --database "$DB_URL" "$@" >"$SCRATCH/moderate.out" 2>&1; }
on_board() { curl -fs "$1/api/v1/board?limit=100" | jq -e "$2" >/dev/null; }
on_day() { curl -fs "$URL_late/api/v1/daily/$DAY?limit=100" | jq -e "$1" >/dev/null; }
URL=$URL_main
REASON="sent another player's runs as his own"
moderate restrict CY "$REASON" || fail "restrict: $(cat "$SCRATCH/moderate.out")"
submit "$CY" "$SCRATCH/cy.replay"
expect_status 403 "a run of a restricted name"
[ "$(field .error)" = "'Cy' is restricted on this board: $REASON" ] || fail "$BODY"
daily "$URL_other" "$CY" "$ATTEMPT"
expect_status 403 "the daily run of a restricted name, at the other board process"
on_board "$URL_other" "[.runs[] | select(.name == \"Cy\")] == []" || fail "Cy left the board"
on_day "[.runs[] | select(.name == \"Cy\")] == []" || fail "Cy left the day's table"
api GET "$URL/api/v1/runs/$CY_RUN"
[ "$(field .restricted)" = "$REASON" ] && [ "$(field .daily_rank)" = null ] || fail "$BODY"
# Nor does his page give him the day's place the day's table no longer does.
daily_rank_on_page() { curl -fs "$URL/api/v1/players/Cy" | jq -r ".daily[] | select(.day == \"$DAY\") | .rank"; }
[ "$(daily_rank_on_page)" = null ] || fail "a restricted name's page ranks its day"
api POST "$URL/api/v1/players" -d "{\"name\": \"Cy\", \"key\": \"$CY\"}"
expect_status 200 "Cy's own claim of his restricted name"
[ "$(field .restricted)" = "$REASON" ] || fail "the holder is told why: $BODY"
moderate unrestrict Cy || fail "unrestrict: $(cat "$SCRATCH/moderate.out")"
on_day ".runs[0].name == \"Cy\"" || fail "Cy back on the day's table"
moderate hide-run "$CY_RUN" "a second name's run" || fail "$(cat "$SCRATCH/moderate.out")"
[ "$(daily_rank_on_page)" = null ] || fail "a hidden daily run ranked on its player's page"
curl -fs "$URL/api/v1/players/Cy/runs" |
    jq -e ".runs[] | select(.id == $CY_RUN) | .hidden == \"a second name's run\"" >/dev/null ||
    fail "the player's runs say the run is hidden"
moderate show-run "$CY_RUN" || fail "$(cat "$SCRATCH/moderate.out")"
[ "$(daily_rank_on_page)" = 1 ] || fail "the daily run shown again is ranked on the page"
moderate hide-run "$ORIGINAL" "played on a build with a bug" || fail "$(cat "$SCRATCH/moderate.out")"
api GET "$URL_other/api/v1/runs/$ORIGINAL"
expect_status 200 "a hidden run"
[ "$(field .hidden)" = "played on a build with a bug" ] || fail "$BODY"
on_board "$URL" "[.runs[] | select(.id == $ORIGINAL)] == []" || fail "the hidden run left the board"
moderate show-run "$ORIGINAL" || fail "show-run: $(cat "$SCRATCH/moderate.out")"
on_board "$URL" "[.runs[] | select(.id == $ORIGINAL)] != []" || fail "the run shown again"
moderate log || fail "log: $(cat "$SCRATCH/moderate.out")"
grep -qE "^[0-9T:-]+Z restrict cy: $REASON\$" "$SCRATCH/moderate.out" &&
    [ "$(cut -d' ' -f2 "$SCRATCH/moderate.out" | tr '\n' ' ')" = \
    "restrict unrestrict hide-run show-run hide-run show-run " ] ||
    fail "the log: $(cat "$SCRATCH/moderate.out")"
# EXIT ACTION...: not hidden, not restricted; no reason, no such action.
for bad in "1 show-run $ORIGINAL" "1 unrestrict Nobody" "2 hide-run 12" "2 restrict Cy" \
    "2 hide-run x reason" "2 frobnicate"; do
    read -r code words <<<"$bad"
    # shellcheck disable=SC2086
    moderate $words
    [ $? = "$code" ] || fail "moderate $words: exit $code expected ($(cat "$SCRATCH/moderate.out"))"
done
echo "fair play on $KIND: passed"
