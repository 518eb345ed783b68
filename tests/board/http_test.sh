#!/usr/bin/env bash
# The board's HTTP layer as browsers, proxies and hostile clients meet it,
# on SQLite, with curl and the clients of abuse_clients.py:
#   http_test.sh ZEKU_BOARD ZEKU_SIM
#   precompressed files    br, then gzip, by Accept-Encoding; an ETag each,
#                          If-None-Match, HEAD, the copies asked for by name
#   many slow readers      of a 50 MB file: the board's memory stays far
#                          below one copy of it; a reader taking it steadily
#                          but slowly is not cut after the 10 s of a write
#   behind a trusted proxy every limit per address counts the client named
#                          in X-Forwarded-For; from anyone else the header
#                          changes nothing
#   linger                 a client trickling bytes after Connection: close
#                          is cut 2 s after its answer
set -uo pipefail
BOARD=$1 SIM=$2
source "$(dirname "$0")/board_harness.sh"
CLIENTS="python3 $HERE/abuse_clients.py"

SITE=$SCRATCH/site
mkdir -p "$SITE"
head -c 300000 /dev/urandom >"$SITE/zeku.wasm"
printf 'the brotli copy' >"$SITE/zeku.wasm.br"
printf 'the gzip copy, longer' >"$SITE/zeku.wasm.gz"
printf 'gzip only' >"$SITE/zeku.js.gz"
printf 'console.log(1)' >"$SITE/zeku.js"
printf 'plain' >"$SITE/plain.txt"
# A file put in place after its copy was made: the copy is stale.
printf 'stale copy' >"$SITE/new.txt.gz"
touch -d '1 hour ago' "$SITE/new.txt.gz"
printf 'new' >"$SITE/new.txt"
head -c 50000000 /dev/urandom >"$SITE/big.data"

use_database sqlite
# Under AddressSanitizer the board's memory would also hold what it freed, in
# the sanitizer's quarantine (256 MB): kept small, that is not counted.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}quarantine_size_mb=8" \
    start_board files --workers 1 --site "$SITE" --connections-per-address 0
URL=$URL_files PORT=${URL_files##*:}
# 128 KiB every half second for 14 s, alongside the rest of the test.
$CLIENTS steady_reader "$PORT" /play/big.data 14 >"$SCRATCH/steady.json" &
STEADY=$!

# fetch PATH [curl options...]: the answer's headers in HEADERS, its body
# in $SCRATCH/body.
fetch() {
    local path=$1
    shift
    rm -f "$SCRATCH/body"
    HEADERS=$(curl -s -D - -o "$SCRATCH/body" "$@" "$URL$path" | tr -d '\r')
}
header() { sed -n "s/^$1: //Ip" <<<"$HEADERS" | head -n 1; }
status() { head -n 1 <<<"$HEADERS" | cut -d ' ' -f 2; }

# Accept-Encoding, what is sent, and from which file.
declare -A TAGS
while read -r path accept encoding file; do
    [ "$accept" = - ] && accept=
    [ "$encoding" = - ] && encoding=
    fetch "$path" -H "Accept-Encoding: $accept"
    what="$path with Accept-Encoding '$accept'"
    [ "$(status)" = 200 ] || fail "$what: $HEADERS"
    [ "$(header Content-Encoding)" = "$encoding" ] || fail "$what: encoding: $HEADERS"
    cmp -s "$SCRATCH/body" "$SITE/$file" || fail "$what: the body of $file"
    [ "$(header Content-Length)" = "$(stat -c %s "$SITE/$file")" ] || fail "$what: length"
    [ "$(header Content-Type)" = application/wasm ] || [[ $path != *.wasm ]] ||
        fail "$what: the type of the file, not of its copy: $HEADERS"
    TAGS[$file${encoding:+ as $encoding}]=$(header ETag)
done <<EOT
/play/zeku.wasm br,gzip br zeku.wasm.br
/play/zeku.wasm gzip;q=1.0,br;q=0.5 br zeku.wasm.br
/play/zeku.wasm gzip gzip zeku.wasm.gz
/play/zeku.wasm br;q=0,gzip gzip zeku.wasm.gz
/play/zeku.wasm br;q=0,gzip;q=0 - zeku.wasm
/play/zeku.wasm *;q=0 - zeku.wasm
/play/zeku.wasm - - zeku.wasm
/play/zeku.js br,gzip gzip zeku.js.gz
/play/zeku.js br - zeku.js
/play/zeku.wasm.br br - zeku.wasm.br
/play/new.txt gzip - new.txt
EOT
[ "${#TAGS[@]}" = 7 ] && [ "$(printf '%s\n' "${TAGS[@]}" | sort -u | wc -l)" = 7 ] ||
    fail "an ETag of its own for each body: $(declare -p TAGS)"
fetch /play/zeku.wasm -H 'Accept-Encoding: br'
[ "$(header Vary)" = Accept-Encoding ] || fail "Vary on the file with copies: $HEADERS"
fetch /play/zeku.wasm
[ "$(header Vary)" = Accept-Encoding ] || fail "Vary on its plain body too: $HEADERS"
fetch /play/plain.txt -H 'Accept-Encoding: br'
[ -z "$(header Vary)" ] && [ -n "$(header ETag)" ] || fail "no Vary without copies: $HEADERS"
fetch /play/zeku.wasm.br -H 'Accept-Encoding: br'
[ "$(header Content-Type)" = application/octet-stream ] || fail "a copy by its name: $HEADERS"

# If-None-Match: 304 for the representation held, the body for another.
fetch /play/zeku.wasm -H 'Accept-Encoding: br' -H "If-None-Match: ${TAGS[zeku.wasm.br as br]}"
[ "$(status)" = 304 ] && [ ! -s "$SCRATCH/body" ] || fail "304 for the br held: $HEADERS"
[ "$(header ETag)" = "${TAGS[zeku.wasm.br as br]}" ] || fail "304 names its tag: $HEADERS"
fetch /play/zeku.wasm -H 'Accept-Encoding: gzip' -H "If-None-Match: ${TAGS[zeku.wasm.br as br]}"
[ "$(status)" = 200 ] && cmp -s "$SCRATCH/body" "$SITE/zeku.wasm.gz" ||
    fail "the gzip body for a client holding the br: $HEADERS"
fetch /play/zeku.wasm -H "If-None-Match: \"x\", W/${TAGS[zeku.wasm]}"
[ "$(status)" = 304 ] || fail "304 for a weak match in a list: $HEADERS"
# HEAD: GET's headers, no body (the next request on the connection is read
# as a request).
fetch /play/zeku.wasm -I -H 'Accept-Encoding: gzip'
[ "$(status)" = 200 ] && [ "$(header Content-Encoding)" = gzip ] &&
    [ "$(header Content-Length)" = "$(stat -c %s "$SITE/zeku.wasm.gz")" ] ||
    fail "HEAD as GET: $HEADERS"
both=$(curl -s -o /dev/null -w '%{http_code} %{num_connects} ' -I "$URL/play/big.data" \
    --next -s -o /dev/null -w '%{http_code} %{num_connects}' "$URL/api/v1/health")
[ "$both" = "200 1 200 0" ] || fail "HEAD without its body, then a request on the connection: $both"

# 150 readers of a 50 MB file, each taking it slowly: the board holds what
# it is sending them, not a copy each (which was 7.5 GB).
$CLIENTS slow_readers "$PORT" /play/big.data 150 "$PID_files" >"$SCRATCH/readers.json" ||
    fail "the slow readers: $(cat "$SCRATCH/readers.json")"
echo "150 slow readers, the board's memory (KiB): $(cat "$SCRATCH/readers.json")"
jq -e '.least_read >= 1048576 and .later - .before < 100000 and .first - .before < 100000' \
    "$SCRATCH/readers.json" >/dev/null ||
    fail "memory far below a copy of the file per reader (KiB): $(cat "$SCRATCH/readers.json")"

start_board main --workers 1 --address-rate 0 --trusted-proxy 127.0.0.0/31 \
    --names-per-address 1 --connections-per-address 2
URL=$URL_main PORT=${URL_main##*:}

# From an address that is no proxy of ours, X-Forwarded-For is the client's
# own word: ignored.
claim_from() {
    api POST "$URL/api/v1/players" --interface "$1" -H "X-Forwarded-For: $2" -d "{\"name\": \"$3\"}"
}
claim_from 127.0.0.2 203.0.113.50 Direct1
expect_status 201 "a first name from 127.0.0.2"
claim_from 127.0.0.2 203.0.113.51 Direct2
expect_status 429 "a second name from 127.0.0.2, whatever it forwards"
[[ $(field .error) == *127.0.0.2* ]] || fail "the limit names 127.0.0.2: $BODY"
# Through the proxy, each client has its own names.
claim_from 127.0.0.1 203.0.113.5 Proxied1
expect_status 201 "a first name from 203.0.113.5 through the proxy"
claim_from 127.0.0.1 "198.51.100.9, 203.0.113.5" Proxied2
expect_status 429 "a second name from 203.0.113.5, whatever it wrote before the proxy"
[[ $(field .error) == *203.0.113.5* ]] || fail "the limit names the client: $BODY"
claim_from 127.0.0.1 "203.0.113.6" Proxied3
expect_status 201 "a first name from another client through the proxy"
claim_from 127.0.0.1 "[2001:db8:5:6::7]:443" Six1
expect_status 201 "a name from an IPv6 client"
claim_from 127.0.0.1 "2001:db8:5:6::8" Six2
expect_status 429 "a second name from the same /64"
grep -qF '2001:db8:5:6::7 "POST /api/v1/players" 201' "$SCRATCH/main.log" ||
    fail "the IPv6 client in the log: $(tail -n 3 "$SCRATCH/main.log")"
grep -qF '127.0.0.2 "POST /api/v1/players" 429' "$SCRATCH/main.log" ||
    fail "the direct client logged as itself"

# The proxy's connections are not capped per address; its clients' requests
# in hand are, two each here.
$CLIENTS flood "$PORT" 127.0.0.1 6 >"$SCRATCH/proxy.json"
[ "$(head -n 1 "$SCRATCH/proxy.json" | jq -c .)" = '{"closed":0,"kept":6}' ] ||
    fail "the proxy's connections kept: $(cat "$SCRATCH/proxy.json")"
$CLIENTS flood "$PORT" 127.0.0.3 4 >"$SCRATCH/direct.json"
[ "$(head -n 1 "$SCRATCH/direct.json" | jq -c .)" = '{"closed":2,"kept":2}' ] ||
    fail "two connections from one other address: $(cat "$SCRATCH/direct.json")"
$CLIENTS forwarded "$PORT" 198.51.100.7 3 >"$SCRATCH/forwarded.json"
jq -e '.statuses | (map(select(. == 429)) | length) == 1 and (map(select(. == null)) | length) == 2' \
    "$SCRATCH/forwarded.json" >/dev/null ||
    fail "a third request in hand from one client refused: $(cat "$SCRATCH/forwarded.json")"
grep -qF '198.51.100.7 "POST /api/v1/runs" 429' "$SCRATCH/main.log" || fail "the 429 logged"

# A byte every half second after Connection: close holds the connection no
# longer than the 2 s linger (and what the client's next send takes).
$CLIENTS trickle "$PORT" >"$SCRATCH/trickle.json"
jq -e '.lasted != null and .lasted < 4' "$SCRATCH/trickle.json" >/dev/null ||
    fail "the linger ends 2 s after the answer: $(cat "$SCRATCH/trickle.json")"

wait "$STEADY"
jq -e '.cut == false and .read > 2000000' "$SCRATCH/steady.json" >/dev/null ||
    fail "a steady reader still served after 14 s: $(cat "$SCRATCH/steady.json")"

kill -TERM "$PID_main"
wait "$PID_main" || fail "the board's exit status $? on SIGTERM"
echo "board http: passed"
