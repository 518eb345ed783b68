# The page as zeku-board serves it under /play/, installable and kept for
# offline play: its manifest and files come with the right types, the
# browser finds nothing that keeps it from installing, and the service worker
# keeps the page under /play/. With the board stopped and the network cut, the
# page loads again and plays a whole game; the run sent then waits in the
# outbox and reaches the board once the network is back. A new build served
# after the old one replaces it whole on the next load: its page, script,
# wasm and data, never one with another's. The board's page leads to the
# game.

source "$E2E_DIR/board.sh"
source "$WEB_DIR/another_build.sh"

track() {
    SERVER_PID=$1
}

# The board serves the build that served/ leads to: first a copy of the
# page as built, later another build of it.
serve_page() {
    cp -r "$SITE_DIR" "$WORK/build-a"
    ln -s build-a "$WORK/served"
    BOARD_SITE=$WORK/served
    start_board
    URL=$BOARD/play/
}

page_value() {
    driver eval "$@"
}

kept_for_offline() {
    [ "$(page_value "navigator.serviceWorker.controller !== null")" = true ]
}

line_says() {
    [[ "$(driver text '#board-line')" == *"$1"* ]]
}

content_type() {
    local type
    type=$(curl -sf -o /dev/null -w '%{content_type}' "$URL$1")
    echo "${type%%;*}"
}


# Every file the page loaded is of the build with that version.
loaded_whole() {
    local others="performance.getEntriesByType('resource').filter(e => /zeku\\.(js|wasm|data)/.test(e.name) && !e.name.endsWith('v=' + pageVersion)).length"
    [ "$(page_value "pageVersion + ' ' + Module.build + ' ' + $others")" = "\"$1 b 0\"" ]
}

# Only the new build's files are kept.
kept_only() {
    [ "$(page_value "caches.keys().then(names => names.join(' '))")" = "\"zeku-page-$1\"" ]
}

# The page loses its network, or has it back: its board stopped (all a page
# can tell of a cut network), and where the engine can cut it (chromium's
# driver can), cut.
go_offline() {
    stop_board
    driver offline on >/dev/null 2>&1 || true
}

go_online() {
    start_board
    driver offline off >/dev/null 2>&1 || true
}

run_case() {
    local file
    for file in "manifest.webmanifest application/manifest+json" "service_worker.js text/javascript" \
        "zeku.wasm application/wasm" "zeku.data application/octet-stream" "zeku_512.png image/png"; do
        set -- $file
        check "the board serves /play/$1 as $2 ($(content_type "$1"))" [ "$(content_type "$1")" = "$2" ]
    done
    poll 30 kept_for_offline || fail "the service worker keeps the page under /play/"
    local scope errors
    scope=$(page_value "navigator.serviceWorker.ready.then(r => r.scope)")
    check "... in the scope of /play/ ($scope)" [ "$scope" = "\"$BOARD/play/\"" ]
    # Only chromium tells what keeps a page from installing: Firefox on the
    # desktop installs no pages, and WebKitGTK reads no web app manifest.
    if [ "$ENGINE" = chromium ]; then
        errors=$(driver installability)
        check "the browser finds nothing that keeps the page from installing ($errors)" [ "$errors" = "[]" ]
    else
        pass "skipped in $ENGINE: whether the page installs (it tells nothing of it)"
    fi

    go_offline
    driver reload >/dev/null || fail "with the board stopped and the network cut, the page loads again"
    pass "with the board stopped and the network cut, the page loads again"
    poll 30 title_at_rest || fail "offline, the title comes to rest"
    driver down KeyZ >/dev/null
    poll 30 play_scene_shown || fail "offline, Z starts the play scene"
    wait_for_game_over
    driver up KeyZ >/dev/null
    pass "offline, a whole game is played to \"GAME OVER\""
    poll 30 line_says "on the board as" || fail "offline, the page offers to put the run on the board"
    driver type '#board-name' Train Player >/dev/null && driver click '#board-send' >/dev/null ||
        fail "the name Train Player is typed and sent"
    poll 30 line_says "it waits here and is sent later" || fail "offline, the line says the run waits"
    local waiting
    waiting=$(driver list "$DATA/outbox")
    check "... in the browser's outbox ($waiting)" grep -q "\.replay" <<<"$waiting"

    go_online
    poll 30 run_verified 1 || fail "back online, the run waiting is sent and the board verifies it"
    check "... under the name typed" [ "$(curl -sf "$BOARD/api/v1/runs/1" | jq -r .name)" = "Train Player" ]
    pass "back online, the run waiting reaches the board"

    local version
    version=$(another_build "$WORK/build-a" "$WORK/build-b")
    ln -sfn build-b "$WORK/served"
    driver reload >/dev/null || fail "the page loads with the new build served"
    poll 30 loaded_whole "$version" || fail "the new build's page, script, wasm and data are loaded, none of the old"
    poll 30 title_at_rest || fail "the new build comes to the title"
    poll 30 kept_only "$version" || fail "the new build's files replace the old ones kept for offline play"
    go_offline
    driver reload >/dev/null || fail "offline, the page loads again"
    check "... and it is the new build, whole" loaded_whole "$version"
    go_online
    pass "a new build served replaces the old whole on the next load"

    driver open "$BOARD/" >/dev/null || fail "the board's page opens"
    check "the board's page leads to the game ($(driver href '#play a'))" [ "$(driver href '#play a')" = "$BOARD/play/" ]
}
