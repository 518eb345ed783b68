# A zeku-board for one test or benchmark, on a free port of the loopback,
# and curl's ways of talking to it. Sourced; needs poll (tests/e2e/game.sh).
# The board runs in the source folder, whose board/page/ it serves at /.
#   start_board BUILD_DIR DATABASE LOG [OPTION]...
#                                        sets BOARD_URL and BOARD_PID
#   stop_board                           SIGTERM, and waits for its end

BOARD_PID=""
BOARD_URL=""

free_port() {
    node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => {
        console.log(s.address().port); s.close(); });'
}

board_answers() {
    curl -sf "$BOARD_URL/api/v1/health" >/dev/null
}

start_board() {
    local build_dir=$1 database=$2 log=$3 port
    shift 3
    port=$(free_port)
    BOARD_URL="http://127.0.0.1:$port"
    (cd "$(dirname "${BASH_SOURCE[0]}")/../.." &&
        exec "$build_dir/zeku-board" --listen "127.0.0.1:$port" --database "$database" "$@" \
            2>"$log") &
    BOARD_PID=$!
    poll 30 board_answers || {
        echo "zeku-board does not answer at $BOARD_URL within 30 s (see $log)" >&2
        return 1
    }
}

stop_board() {
    if [ -n "$BOARD_PID" ]; then
        kill -TERM "$BOARD_PID" 2>/dev/null
        wait "$BOARD_PID" 2>/dev/null
        BOARD_PID=""
    fi
}

# claim_name NAME: prints the new name's key.
claim_name() {
    curl -sf -X POST -H 'Content-Type: application/json' \
        --data "$(jq -nc --arg name "$1" '{name: $name}')" "$BOARD_URL/api/v1/players" |
        jq -er .key
}

# submit_run KEY FILE: prints the run's id.
submit_run() {
    curl -sf -X POST -H "Authorization: Bearer $1" --data-binary @"$2" \
        "$BOARD_URL/api/v1/runs" | jq -er .id
}

run_status() {
    curl -sf "$BOARD_URL/api/v1/runs/$1" | jq -r .status
}

run_verified() {
    [ "$(run_status "$1")" = verified ]
}
