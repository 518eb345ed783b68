#!/usr/bin/env bash
# The board's API as a client meets it, on a real database of the kind given:
#   api_test.sh sqlite|postgres ZEKU_BOARD ZEKU_SIM
# names claimed and taken off, every recorded replay verified with the score
# zeku-sim computes, forged runs refused with their reasons and frames, live
# seeds, bad and oversized requests, limits, and a stop on SIGTERM; all of it
# answered by two request threads.
set -uo pipefail
KIND=$1 BOARD=$2 SIM=$3
source "$(dirname "$0")/board_harness.sh"
REPLAYS=tests/replays

use_database "$KIND"
start_board main --address-rate 0 --player-rate 0 --pending-cap 3 --workers 2 --request-threads 2
URL=$URL_main

# Names: claimed once; the holder's own key may claim again; bad ones refused.
ANN=$(claim Ann)
[[ $ANN =~ ^[0-9a-f]{64}$ ]] || fail "a key of 64 hex digits, got '$ANN'"
api POST "$URL/api/v1/players" -d '{"name": "Ann"}'
expect_status 409 "Ann claimed twice"
[[ $(field .error) == *"Ann"*taken* ]] || fail "409 says the name is taken: $BODY"
BOB_KEY=$(printf '%063db' 0)
api POST "$URL/api/v1/players" -d "{\"name\": \"Bob\", \"key\": \"$BOB_KEY\"}"
expect_status 201 "Bob with his own key"
[ "$(field .key)" = "$BOB_KEY" ] || fail "the key Bob sent is his: $BODY"
api POST "$URL/api/v1/players" -d "{\"name\": \"Bob\", \"key\": \"$BOB_KEY\"}"
expect_status 200 "Bob claiming again with his key"
for body in '{"name": ""}' '{"name": " Lead"}' '{"name": "Trail "}' \
    '{"name": "abcdefghijklmnopqrstuvwxy"}' '{"name": "tab\there"}' '{"name": "caf\u00e9"}' \
    '{"name": 12}' '{"nom": "x"}' '[1, 2]' 'not json' '{"name": "Cy", "key": "ABC"}'; do
    api POST "$URL/api/v1/players" -d "$body"
    expect_status 400 "claim $body"
    [ -n "$(field .error)" ] || fail "a reason for $body"
done
head -c 900 /dev/urandom >"$SCRATCH/garbage"
api POST "$URL/api/v1/players" --data-binary @"$SCRATCH/garbage"
expect_status 400 "binary garbage"

# Every recorded replay: verified, with the simulator's score and frames.
declare -A RUN_OF
for replay in "$REPLAYS"/*.replay; do
    # Three pending at most: wait for the queue to move when it is full.
    taken() {
        submit "$ANN" "$replay"
        [ "$STATUS" != 429 ]
    }
    wait_for 60 "room in the queue for $replay" taken
    expect_status 202 "sending $replay"
    RUN_OF[$replay]=$(field .id)
done
for replay in "$REPLAYS"/*.replay; do
    settled "${RUN_OF[$replay]}"
    read -r sim_status sim_score sim_frames <<<"$(sim_verdict "$replay")"
    [ "$sim_status" = 0 ] || fail "zeku-sim refuses $replay"
    [ "$(field .status)" = verified ] || fail "$replay: $BODY"
    [ "$(field .score) $(field .frames)" = "$sim_score $sim_frames" ] ||
        fail "$replay: board $BODY, zeku-sim score $sim_score frames $sim_frames"
    [ "$(field .name)" = Ann ] && [ "$(field .live)" = false ] || fail "$replay: $BODY"
    curl -fs "$URL/api/v1/runs/${RUN_OF[$replay]}/replay" | cmp -s - "$replay" ||
        fail "$replay comes back other than it was sent"
done

# The same bytes again: from its player the run already stored, verified;
# from anyone else a copy.
submit "$ANN" "$REPLAYS/sim_clear_seed1.replay"
expect_status 201 "a replay sent again"
[ "$(field .id)" = "${RUN_OF[$REPLAYS/sim_clear_seed1.replay]}" ] || fail "stored once: $BODY"
submit "$BOB_KEY" "$REPLAYS/sim_clear_seed1.replay"
expect_status 409 "the same bytes from another player"
[ "$(field .run)" = "${RUN_OF[$REPLAYS/sim_clear_seed1.replay]}" ] || fail "a copy: $BODY"

# Forged runs. Refused on receipt: a damaged file and a game of other rules.
sed '/^game /s/.*/game 0.9.0/' "$REPLAYS/sim_clear_seed1.replay" >"$SCRATCH/other_version.replay"
head -n 20 "$REPLAYS/sim_clear_seed1.replay" >"$SCRATCH/cut_short.replay"
cp tests/sim/replays/date_too_long.replay "$SCRATCH/date_too_long.replay"
sed -n '1,/^$/p' "$REPLAYS/sim_clear_seed1.replay" | sed 's/^frames .*/frames 0/' >"$SCRATCH/no_frames.replay"
for forged in "other_version:plays by other rules" "cut_short:the file ends" \
    "date_too_long:line 7: the date is over 40 bytes" "no_frames:a run of no frames"; do
    submit "$ANN" "$SCRATCH/${forged%%:*}.replay"
    expect_status 400 "${forged%%:*}"
    [[ $(field .error) == *"${forged#*:}"* ]] || fail "${forged%%:*}: $BODY"
done
# Refused once played, at the frame where it went its own way.
sed 's/^score 128$/score 129/' "$REPLAYS/sim_clear_seed1.replay" >"$SCRATCH/score_raised.replay"
sed '0,/# 891d6807/s//# 891d6808/' "$REPLAYS/sim_clear_seed1.replay" >"$SCRATCH/hash_changed.replay"
cp tests/sim/replays/pad_changed.replay "$SCRATCH/pad_changed.replay"
for forged in "score_raised:2888:score 128, the recording says 129" \
    "hash_changed:60:the play state differs" "pad_changed:300:the play state differs"; do
    IFS=: read -r name frame reason <<<"$forged"
    cmp -s "$SCRATCH/$name.replay" "$REPLAYS/sim_clear_seed1.replay" && fail "$name is forged"
    submit "$ANN" "$SCRATCH/$name.replay"
    expect_status 202 "$name"
    REFUSED_RUN=$(field .id)
    settled "$REFUSED_RUN"
    [ "$(field .status)" = refused ] && [ "$(field .frame)" = "$frame" ] &&
        [[ $(field .error) == *"$reason"* ]] || fail "$name: $BODY"
    read -r _ sim_score sim_frames <<<"$(sim_verdict "$SCRATCH/$name.replay")"
    [ "$(field .score) $(field .frames)" = "$sim_score $sim_frames" ] ||
        fail "$name: the board's own score, not the file's: $BODY"
done
# Another player's name without its key.
submit "" "$REPLAYS/sim_idle_seed1.replay"
expect_status 401 "a run without a key"
submit "$(printf '%064d' 7)" "$REPLAYS/sim_idle_seed1.replay"
expect_status 401 "a run with a key no one holds"
api DELETE "$URL/api/v1/players/Ann" -H "Authorization: Bearer $BOB_KEY"
expect_status 401 "Bob taking Ann off"

# The board: each player's best verified run, best first.
api GET "$URL/api/v1/board?limit=5"
expect_status 200 "the board"
[ "$(field '.runs[0] | "\(.rank) \(.name) \(.score) \(.outcome)"')" = "1 Ann 128 clear" ] ||
    fail "Ann's clear leads the board: $BODY"
[ "$(field '.runs | length')" = 1 ] || fail "one row a player: $BODY"
for query in "limit=0" "limit=101" "offset=-1" "limit=ten" "after=128" "after=x:1" \
    "after=1:2:3:4" "after=128:1&offset=0"; do
    api GET "$URL/api/v1/board?$query"
    expect_status 400 "board?$query"
done
# Deep pages by cursor: offset stops at 10,000, and the 400 says what to use.
api GET "$URL/api/v1/board?offset=10000"
expect_status 200 "the deepest offset"
api GET "$URL/api/v1/board?offset=10001"
expect_status 400 "an offset past 10,000"
[[ $(field .error) == *after=SCORE:ID* ]] || fail "the 400 names after: $BODY"
api GET "$URL/api/v1/board?limit=1"
[ "$(field .next)" = "128:$(field '.runs[0].id'):1" ] || fail "the cursor of the next page: $BODY"
api GET "$URL/api/v1/board?limit=1&after=$(field .next)"
expect_status 200 "the page after the cursor"
[ "$(field '.runs | length') $(field .next)" = "0 null" ] || fail "the page after the last: $BODY"
api GET "$URL/api/v1/board?limit=5&after=129:0"
[ "$(field '.runs[0] | "\(.rank) \(.name)"') $(field .next)" = "null Ann null" ] ||
    fail "a cursor without a rank: rows without ranks, and a short page is the last: $BODY"

# Live seeds: a run played with a seed the board issued is live, once.
api POST "$URL/api/v1/seeds" -H "Authorization: Bearer $BOB_KEY" -d ''
expect_status 201 "a seed for Bob"
SEED=$(field .seed)
[[ $(field .expires) =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z$ ]] || fail "expiry: $BODY"
for frames in 300 400; do
    "$SIM" --seed "$SEED" --frames "$frames" --record "$SCRATCH/live$frames.replay" >/dev/null
    submit "$BOB_KEY" "$SCRATCH/live$frames.replay"
    expect_status 202 "Bob's run of $frames frames"
    settled "$(field .id)"
    [ "$(field .status) $(field .seed)" = "verified $SEED" ] || fail "Bob's run: $BODY"
    LIVE[$frames]=$(field .live)
done
[ "${LIVE[300]} ${LIVE[400]}" = "true false" ] || fail "live then used up: ${LIVE[*]}"
api POST "$URL/api/v1/seeds" -d ''
expect_status 401 "a seed without a key"

# Runs wait no more than the cap: with the verifiers stopped, the fourth waits.
VERIFIERS=$(pgrep -P "$PID_main")
kill -STOP $VERIFIERS
for frames in 101 102 103 104; do
    "$SIM" --seed 4 --frames "$frames" --record "$SCRATCH/cap$frames.replay" >/dev/null
    submit "$BOB_KEY" "$SCRATCH/cap$frames.replay"
    if [ "$frames" = 104 ]; then
        expect_status 429 "a fourth run waiting"
        curl -s -D - -o /dev/null -X POST -H "Authorization: Bearer $BOB_KEY" \
            --data-binary @"$SCRATCH/cap104.replay" "$URL/api/v1/runs" | grep -qi '^retry-after: [0-9]' ||
            fail "429 says when to try again"
    else
        expect_status 202 "run $frames"
        CAP_RUN=$(field .id)
    fi
done
kill -CONT $VERIFIERS
settled "$CAP_RUN"

# Too large, unknown, malformed.
head -c 70000 /dev/zero | tr '\0' 'x' >"$SCRATCH/large"
submit "$BOB_KEY" "$SCRATCH/large"
expect_status 413 "a body over 64 KiB"
[ -n "$(field .error)" ] || fail "413 in JSON: $BODY"
for path in /api/v1/runs/999999 /api/v1/runs/999999/replay /api/v1/runs/x /api/v2/board; do
    api GET "$URL$path"
    expect_status 404 "$path"
    [ -n "$(field .error)" ] || fail "$path: a reason in JSON"
done
submit "$BOB_KEY" /dev/null
expect_status 400 "an empty replay"

# Taken off the board: Bob, his runs and his seeds.
BOB_RUN=$(curl -fs "$URL/api/v1/board" | jq -r '.runs[] | select(.name == "Bob") | .id')
[ -n "$BOB_RUN" ] || fail "Bob is on the board"
api DELETE "$URL/api/v1/players/Bob" -H "Authorization: Bearer $BOB_KEY"
expect_status 200 "Bob taking his name off"
[ "$(field .removed)" = true ] || fail "$BODY"
api GET "$URL/api/v1/runs/$BOB_RUN"
expect_status 404 "Bob's run after he left"
api DELETE "$URL/api/v1/players/Bob" -H "Authorization: Bearer $BOB_KEY"
expect_status 404 "a name no one holds"
# A path that is not UTF-8 is 400 before any work, twenty times over, and the
# board still answers and takes names (its threads' connections kept).
for _ in $(seq 20); do
    api DELETE "$URL/api/v1/players/%FF" -H "Authorization: Bearer $BOB_KEY"
    expect_status 400 "a name that is not UTF-8"
done
api GET "$URL/api/v1/players/%C3%28"
expect_status 400 "a cut character"
claim Utf >/dev/null

# A name the database cannot take (not UTF-8), twenty times: each answered
# 4xx, every connection of the board to its database kept, and the board
# still takes runs.
backends() {
    sql "SELECT pid FROM pg_stat_activity WHERE datname = current_database()
         AND backend_type = 'client backend' AND pid <> pg_backend_pid() ORDER BY pid;"
}
[ "$KIND" = postgres ] && backends >"$SCRATCH/backends.before"
for _ in $(seq 20); do
    api DELETE "$URL/api/v1/players/%FF" -H "Authorization: Bearer $ANN"
    [[ $STATUS == 4?? ]] && [ -n "$(field .error)" ] || fail "a name of byte FF: $STATUS $BODY"
done
if [ "$KIND" = postgres ]; then
    backends >"$SCRATCH/backends.after"
    [ -z "$(comm -23 "$SCRATCH/backends.before" "$SCRATCH/backends.after")" ] ||
        fail "connections dropped: $(cat "$SCRATCH"/backends.*)"
fi
"$SIM" --seed 31 --frames 30 --record "$SCRATCH/after_bad.replay" >/dev/null
submit "$ANN" "$SCRATCH/after_bad.replay"
expect_status 202 "a run after the bad requests"
settled "$(field .id)"

# Floods: per address, per player, each 429 with Retry-After; a second board
# on the same database with tight limits.
start_board limited --address-rate 2 --player-rate 0.1 --workers 1
URL=$URL_limited
CAROL=$(claim Carol)
for _ in 1 2; do
    api POST "$URL/api/v1/seeds" -H "Authorization: Bearer $CAROL" -d ''
done
expect_status 429 "Carol's second seed at once"
[[ $(field .error) == *Carol* ]] || fail "$BODY"
# Thirty requests on one connection, far more than 2 a second and a burst of
# 6: all but those the rate lets through in the time they took are refused,
# however slowly a busy machine sends them.
started=$(date +%s)
statuses=$(curl -s -D "$SCRATCH/flood.headers" -o /dev/null -w '%{http_code}\n' \
    $(printf "$URL/api/v1/health %.0s" {1..30}))
let_through=$((6 + 2 * ($(date +%s) - started + 1)))
[ "$(grep -c 429 <<<"$statuses")" -ge $((30 - let_through)) ] &&
    [ "$(grep -c 429 <<<"$statuses")" -ge 1 ] || fail "a flood from one address: $statuses"
grep -qi '^retry-after: [0-9]' "$SCRATCH/flood.headers" || fail "429 says when to try again"

# Names a day from one address: past the limit 429, with nothing stored.
CLAIMED=$(sql "SELECT COUNT(*) FROM name_claims WHERE claimed_from = '127.0.0.1';")
start_board names --address-rate 0 --names-per-address $((CLAIMED + 1)) --workers 1
URL=$URL_names
DEE=$(claim Dee)
api POST "$URL/api/v1/players" -d '{"name": "Eve"}'
expect_status 429 "a name past the day's names from 127.0.0.1"
[[ $(field .error) == *127.0.0.1* ]] || fail "$BODY"
api POST "$URL/api/v1/players" -d "{\"name\": \"Dee\", \"key\": \"$DEE\"}"
expect_status 200 "Dee claiming her own name again"
curl -s -D - -o /dev/null -d '{"name": "Eve"}' "$URL/api/v1/players" | grep -qi '^retry-after: [0-9]' ||
    fail "429 says when to try again"
# An IPv6 client counts by its /64, where the loopback has one.
if python3 -c 'import socket; socket.socket(socket.AF_INET6).bind(("::1", 0))' 2>/dev/null; then
    port=$(free_port)
    "$BOARD" --listen "[::1]:$port" --database "$DB_URL" --names-per-address 1 --workers 1 \
        2>"$SCRATCH/v6.log" &
    PID_v6=$!
    BOARD_PIDS+=("$PID_v6")
    wait_for 30 "answer from the IPv6 board" curl -gfs "http://[::1]:$port/api/v1/health" -o /dev/null
    api POST "http://[::1]:$port/api/v1/players" -g -d '{"name": "Vee"}'
    expect_status 201 "a name from ::1"
    api POST "http://[::1]:$port/api/v1/players" -g -d '{"name": "Wes"}'
    expect_status 429 "a second name from the loopback's /64"
    [[ $(field .error) == *"::/64"* ]] || fail "$BODY"
    kill -TERM "$PID_v6" && wait "$PID_v6" || fail "the IPv6 board on SIGTERM"
fi

# A player's stored bytes: past them 403, and the run is not stored.
start_board storage --address-rate 0 --player-rate 0 --names-per-address 0 \
    --player-storage 300 --workers 1
URL=$URL_storage
FAY=$(claim Fay)
for seed in 21 22 23; do
    "$SIM" --seed "$seed" --frames 30 --record "$SCRATCH/small$seed.replay" >/dev/null
done
[ "$(cat "$SCRATCH"/small2[12].replay | wc -c)" -le 300 ] &&
    [ "$(cat "$SCRATCH"/small2[123].replay | wc -c)" -gt 300 ] || fail "replays of the wrong size"
for seed in 21 22 23; do
    submit "$FAY" "$SCRATCH/small$seed.replay"
    expect_status "$([ $seed = 23 ] && echo 403 || echo 202)" "Fay's run of seed $seed"
done
[[ $(field .error) == *Fay*300\ bytes* ]] || fail "$BODY"
[ "$(sql "SELECT COUNT(*) FROM runs WHERE seed = 23;")" = 0 ] || fail "the refused run was stored"

# An address's bytes a day, across its names: past them 429, nothing stored.
SENT=$(sql "SELECT bytes FROM address_bytes WHERE address = '127.0.0.1';")
start_board sent --address-rate 0 --player-rate 0 --names-per-address 0 \
    --address-bytes-per-day "$((SENT + 1))" --workers 1
URL=$URL_sent
QUILL=$(claim Quill)
"$SIM" --seed 24 --frames 30 --record "$SCRATCH/small24.replay" >/dev/null
submit "$QUILL" "$SCRATCH/small24.replay"
expect_status 429 "a run past the day's bytes from 127.0.0.1"
[[ $(field .error) == *"bytes were sent from 127.0.0.1 today"* ]] || fail "$BODY"
[ "$(sql "SELECT COUNT(*) FROM runs WHERE seed = 24;")" = 0 ] || fail "the refused run was stored"

# A half-sent request is let go by the read timeout.
if [ "$KIND" = sqlite ]; then
    port=${URL##*:}
    timeout 30 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port; printf 'POST /api/v1/runs HTTP/1.1\r\n' >&3; cat <&3 >/dev/null" ||
        fail "a half-sent request held for 30 s"
fi

# SIGTERM: each board stops, having logged one line a request.
for name in main limited names storage sent; do
    pid_var=PID_$name
    kill -TERM "${!pid_var}"
    wait "${!pid_var}" || fail "board $name exit status $? on SIGTERM"
done
grep -q '^127.0.0.1 "POST /api/v1/runs" 202 ' "$SCRATCH/main.log" || fail "request lines in the log"
grep -q 'run [0-9]* refused: score 128, the recording says 129' "$SCRATCH/main.log" ||
    fail "verdicts in the log"
# Turns in the queue: a thousand runs of one player, then one of another's,
# with the verifier held until all are in. At most one of the flood's runs is
# verified before the other's. (One verifier, so that the order of the
# verdicts is the order of the leases.)
start_board queue --address-rate 0 --player-rate 0 --names-per-address 0 --pending-cap 1000 \
    --workers 1
URL=$URL_queue
FLOOD=$(claim Flood)
GIL=$(claim Gil)
seq 1000 1999 | xargs -P 8 -I{} "$SIM" --seed {} --frames 30 --record "$SCRATCH/flood{}.replay" >/dev/null
kill -STOP $(pgrep -P "$PID_queue")
seq 1000 1999 | xargs -P 8 -I{} curl -sf -o /dev/null -H "Authorization: Bearer $FLOOD" \
    --data-binary @"$SCRATCH/flood{}.replay" "$URL/api/v1/runs" || fail "the flood's runs"
"$SIM" --seed 5000 --frames 30 --record "$SCRATCH/gil.replay" >/dev/null
submit "$GIL" "$SCRATCH/gil.replay"
expect_status 202 "Gil's run behind the flood"
GIL_RUN=$(field .id)
kill -CONT $(pgrep -P "$PID_queue")
settled "$GIL_RUN"
# The verifier logs its verdict once it is written, a moment after.
wait_for 10 "the log line of Gil's verdict" grep -qE "run $GIL_RUN (verified|refused)" "$SCRATCH/queue.log"
sql "SELECT id FROM runs WHERE player_id = (SELECT id FROM players WHERE name = 'Flood');" \
    >"$SCRATCH/flood.ids"
ahead=$(grep -oE 'run [0-9]+ (verified|refused)' "$SCRATCH/queue.log" | awk -v gil="$GIL_RUN" \
    'NR == FNR { flood[$1] = 1; next } $2 == gil { print n + 0; found = 1; exit } flood[$2] { ++n }
     END { if (!found) print "none" }' "$SCRATCH/flood.ids" -)
[ "$ahead" != none ] && [ "$ahead" -le 1 ] || fail "$ahead of the flood's runs verified before Gil's"
kill -TERM "$PID_queue" && wait "$PID_queue" || fail "the queue board on SIGTERM"

# A week on: the board sweeps the replays of refused runs (their rows and
# reasons stay) and the expired seeds, without being asked.
ZEKU_BOARD_CLOCK_OFFSET=$((8 * 24 * 60 * 60)) start_board later --workers 1
URL=$URL_later
replay_gone() { [ "$(curl -s -o /dev/null -w '%{http_code}' "$URL/api/v1/runs/$REFUSED_RUN/replay")" = 410 ]; }
wait_for 30 "the refused run's replay removed" replay_gone
api GET "$URL/api/v1/runs/$REFUSED_RUN/replay"
[[ $(field .error) == *refused* ]] || fail "410 says why: $BODY"
api GET "$URL/api/v1/runs/$REFUSED_RUN"
[ "$(field .status)" = refused ] && [ -n "$(field .error)" ] || fail "the refused run stays: $BODY"
curl -fs "$URL/api/v1/runs/${RUN_OF[$REPLAYS/sim_clear_seed1.replay]}/replay" |
    cmp -s - "$REPLAYS/sim_clear_seed1.replay" || fail "a verified run keeps its replay"
[ "$(sql "SELECT COUNT(*) FROM seeds;")" = 0 ] || fail "expired seeds are swept"
grep -q 'removed [1-9][0-9]* replays of refused runs and [1-9][0-9]* expired seeds' "$SCRATCH/later.log" ||
    fail "the sweep in the log"
echo "board api on $KIND: passed"
