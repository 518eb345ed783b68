# The page's bytes: each file the build compressed is, decoded, the file
# beside it; web/serve.js sends the copy the browser accepts (Brotli, then
# gzip), with an ETag of each copy's own and Vary: Accept-Encoding. A first
# visit sends each of the page's files once, compressed, at most 1.5 MB in
# all; a second visit asks the server for nothing but the page and the
# worker's script, both unchanged (304). A new build whose script alone
# changed sends that script, the page and the worker, and for the wasm and
# the data nothing but 304s.

source "$WEB_DIR/another_build.sh"

# The server serves what served/ leads to: the page as built, later another
# build of it.
cp -r "$SITE_DIR" "$WORK/build-a"
ln -s build-a "$WORK/served"
SITE_DIR=$WORK/served

# answer ENCODINGS [IF-NONE-MATCH]: the status, Content-Encoding, ETag and Vary
# of zeku.wasm asked for with that Accept-Encoding, on one line.
answer() {
    local headers=(-H "Accept-Encoding: $1")
    [ $# -gt 1 ] && headers+=(-H "If-None-Match: $2")
    curl -s -o /dev/null "${headers[@]}" \
        -w '%{http_code} %header{content-encoding} %header{etag} %header{vary}' "${URL}zeku.wasm"
}

etag_of() {
    answer "$1" | cut -d ' ' -f 3
}

# The server's log of answers: method, target, status, encoding, bytes.
answers_since() {
    tail -n +"$1" "$WORK/server.txt" | grep -E '^(GET|HEAD) '
}

kept_for_offline() {
    [ "$(driver eval "navigator.serviceWorker.controller !== null")" = true ]
}

check_copies() {
    local copy file
    for copy in "$SITE_DIR"/*.br "$SITE_DIR"/*.gz; do
        file=${copy%.*}
        case $copy in
        *.br) brotli -dc "$copy" ;;
        *.gz) gzip -dc "$copy" ;;
        esac | cmp -s - "$file" || fail "$(basename "$copy") decodes to $(basename "$file")"
    done
    for file in index.html service_worker.js zeku.js zeku.wasm zeku.data; do
        [ -f "$SITE_DIR/$file.br" ] && [ -f "$SITE_DIR/$file.gz" ] || fail "$file has both compressed copies"
    done
    pass "every compressed copy decodes to the file beside it, and the page's files all have both"
}

# all_differ VALUE...: none is empty, no two are the same.
all_differ() {
    [ -z "$(printf '%s\n' "$@" | sort | uniq -d)" ] && ! printf '%s\n' "$@" | grep -qx ''
}

check_negotiation() {
    local accepts expected got
    while IFS='|' read -r accepts expected; do
        got=$(answer "$accepts" | cut -d ' ' -f 1,2,4)
        [ "$got" = "$expected" ] || fail "Accept-Encoding \"$accepts\" is answered \"$expected\" (got \"$got\")"
    done <<'EOF'
br, gzip, deflate|200 br Accept-Encoding
gzip, deflate|200 gzip Accept-Encoding
|200  Accept-Encoding
identity|200  Accept-Encoding
br;q=0, gzip|200 gzip Accept-Encoding
*|200 br Accept-Encoding
*, br;q=0, gzip;q=0|200  Accept-Encoding
EOF
    pass "zeku.wasm comes as Brotli, else gzip, else as it is, by Accept-Encoding"

    local png
    png=$(curl -s -o /dev/null -H 'Accept-Encoding: br' -w '%{http_code} %header{content-encoding}' "${URL}zeku_192.png")
    check "a picture, with no compressed copy, comes as it is (${png})" [ "$png" = "200 " ]

    local brotli gzip plain
    brotli=$(etag_of br) gzip=$(etag_of gzip) plain=$(etag_of identity)
    check "each encoding has an ETag of its own ($brotli, $gzip, $plain)" all_differ "$brotli" "$gzip" "$plain"
    got=$(answer br "$brotli" | cut -d ' ' -f 1)
    check "the Brotli copy's ETag is answered 304 for Brotli (got $got)" [ "$got" = 304 ]
    got=$(answer gzip "$brotli" | cut -d ' ' -f 1)
    check "the Brotli copy's ETag asked with gzip alone gets the gzip copy (got $got)" [ "$got" = 200 ]
}

check_first_visit() {
    poll 30 kept_for_offline || fail "the service worker keeps the page"
    local first
    first=$(answers_since 1)
    local file sent
    for file in zeku.js zeku.wasm zeku.data; do
        sent=$(grep -c "^GET /$file?v=[^ ]* 200 br " <<<"$first")
        [ "$sent" = 1 ] || fail "the first visit sends $file once, as Brotli (sent $sent times)"
        grep "^GET /$file?" <<<"$first" | grep -qv " 200 br \| 304 " &&
            fail "the first visit asks for $file again only to be answered 304"
    done
    local bytes
    bytes=$(awk '{ sum += $5 } END { print sum }' <<<"$first")
    check "the first visit's bodies add up to at most 1.5 MB ($bytes bytes)" [ "$bytes" -le 1500000 ]
    pass "the first visit sends each of the page's files once, compressed"
}

check_second_visit() {
    local mark
    mark=$(($(wc -l <"$WORK/server.txt") + 1))
    driver reload >/dev/null || fail "the page loads again"
    poll 30 title_at_rest || fail "the title comes to rest again"
    local second
    second=$(answers_since "$mark")
    # The board client asks the page's own address whether a board serves
    # it; serve.js has none.
    second=$(grep -v "^GET /api/" <<<"$second")
    check "a second visit sends no body: only 304s ($(tr '\n' ';' <<<"$second"))" \
        [ -z "$(grep -v ' 304 ' <<<"$second")" ]
    check "a second visit asks for the page itself" grep -q "^GET / 304 " <<<"$second"
}

# kept_only VERSION: the service worker keeps that build's files alone.
kept_only() {
    [ "$(driver eval "caches.keys().then(names => names.join(' '))")" = "\"zeku-page-$1\"" ]
}

check_new_build() {
    local version mark
    version=$(another_build "$WORK/build-a" "$WORK/build-b")
    ln -sfn build-b "$WORK/served"
    mark=$(($(wc -l <"$WORK/server.txt") + 1))
    driver reload >/dev/null || fail "the page loads with the new build served"
    poll 30 title_at_rest || fail "the new build comes to the title"
    poll 30 kept_only "$version" || fail "the new build's files replace the old ones kept"
    local answers
    answers=$(answers_since "$mark" | grep -v "^GET /api/")
    local sent
    sent=$(grep -c "^GET /zeku.js?v=$version 200 br " <<<"$answers")
    check "the new build's script is sent once (sent $sent times: $(tr '\n' ';' <<<"$answers"))" \
        [ "$sent" = 1 ]
    check "its wasm and data, unchanged, are not sent again: only 304s for them" \
        [ -z "$(grep -E '^GET /zeku\.(wasm|data)' <<<"$answers" | grep -v ' 304 ')" ]
    driver reload >/dev/null || fail "the page loads again from what is kept"
    check "the page runs the new build (Module.build is $(driver eval Module.build))" \
        [ "$(driver eval Module.build)" = '"b"' ]
}

run_case() {
    check_copies
    # Before any other request: what the server's log holds is the visit's.
    check_first_visit
    check_negotiation
    check_second_visit
    check_new_build
}
