# A local zeku-board for the score-board cases: SQLite in the case's work
# folder, on a free port of the loopback. Sourced by the cases that use it.

ZEKU_BOARD="$BUILD_DIR/zeku-board"
BOARD_PID=""
BOARD_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
BOARD="http://127.0.0.1:$BOARD_PORT"

# Starts the board (again, on the same database) and waits until it answers.
# With BOARD_SITE set it serves that page under /play/.
start_board() {
    "$ZEKU_BOARD" --listen "127.0.0.1:$BOARD_PORT" --database "sqlite:$WORK/board.sqlite" \
        --player-rate 0 ${BOARD_SITE:+--site "$BOARD_SITE"} >>"$WORK/board.log" 2>&1 &
    BOARD_PID=$!
    track "$BOARD_PID"
    poll 30 curl -sf -o /dev/null "$BOARD/api/v1/health" || fail "zeku-board answers on $BOARD"
}

# board_game_at_title NAME: the board started, and a game sending to it
# under NAME, from a new data folder (GAME_DATA), come to rest on its title.
board_game_at_title() {
    start_board
    board_settings "$1"
    GAME_DATA=$(new_game_dir)
    start_game "$GAME_DATA"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest with the board's line under it"
}

# The board's verifiers held (SIGSTOP) and let go: a run sent meanwhile is
# seen waiting for its verdict.
hold_verifiers() {
    HELD_VERIFIERS=$(pgrep -P "$BOARD_PID")
    kill -STOP $HELD_VERIFIERS
}

release_verifiers() {
    kill -CONT $HELD_VERIFIERS
}

# Stops it with SIGTERM and waits for its end.
stop_board() {
    kill -TERM "$BOARD_PID"
    wait "$BOARD_PID"
}

# The game's settings, switched on for the local board under NAME.
board_settings() {
    mkdir -p "$XDG_CONFIG_HOME/zeku"
    printf '[board]\nsend = true\nurl = %s\nname = %s\n' "$BOARD" "$1" >"$XDG_CONFIG_HOME/zeku/settings.ini"
}

# run_field N FIELD: the field of GET /api/v1/runs/N (a number, a word or
# true/false); fails while the board has no such run.
run_field() {
    curl -sf "$BOARD/api/v1/runs/$1" | grep -o "\"$2\":\"\?[a-z0-9-]*" | sed 's/.*:"\?//'
}

run_verified() {
    [ "$(run_field "$1" status)" = verified ]
}

no_run() {
    [ "$(curl -s -o /dev/null -w '%{http_code}' "$BOARD/api/v1/runs/$1")" = 404 ]
}

# outbox_count DIR: the runs waiting in DIR/outbox.
outbox_count() {
    find "$1/outbox" -maxdepth 1 -name '*.replay' 2>/dev/null | wc -l
}

outbox_holds() {
    [ "$(outbox_count "$1")" -eq "$2" ]
}

# The newest replay in DIR/replays.
newest_replay() {
    find "$1/replays" -name '*.replay' | sort | tail -n1
}

# daily_line NAME: the white pixels of the daily run's line, between the
# title's underline and the figures, in the screenshot NAME.
daily_line() {
    pixels count "$(shot "$1")" 0,248,640,272 255,255,255
}

# line_changed_from COUNT NAME: a screenshot NAME whose daily line differs.
line_changed_from() {
    grab "$2" && [ "$(daily_line "$2")" != "$1" ]
}
