# Sourced by the board's tests: a scratch folder, a database of either kind,
# board processes started on free loopback ports and stopped, and curl.
# Every wait watches for a state it can see, bounded in time.

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCRATCH=$(mktemp -d)
BOARD_PIDS=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    local pid
    for pid in "${BOARD_PIDS[@]}"; do
        kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [ -e "$SCRATCH/pg/cluster" ]; then
        bash "$HERE/pg_scratch.sh" stop "$SCRATCH/pg"
    fi
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

# use_database sqlite|postgres: sets DB_URL.
use_database() {
    case $1 in
    sqlite) DB_URL="sqlite:$SCRATCH/board.sqlite" ;;
    postgres) DB_URL=$(bash "$HERE/pg_scratch.sh" start "$SCRATCH/pg" | tail -n 1) ;;
    *) fail "unknown database kind '$1'" ;;
    esac
}

# sql STATEMENTS: runs them in the database of DB_URL; prints the rows.
sql() {
    case $DB_URL in
    # The board may be writing: wait for it as it waits for others.
    sqlite:*) sqlite3 -batch -cmd ".timeout 10000" "${DB_URL#sqlite:}" <<<"$1" ;;
    *) psql --quiet --no-psqlrc --tuples-only --no-align -v ON_ERROR_STOP=1 "$DB_URL" <<<"$1" ;;
    esac
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# wait_for SECONDS DESCRIPTION COMMAND...: until the command succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what within $seconds s"
        sleep 0.05
    done
}

answers() { curl -fs "$1/api/v1/health" >/dev/null; }

# start_board NAME [options...]: a board on a free port of 127.0.0.1 with
# DB_URL; sets URL_<NAME> and PID_<NAME>, logs to $SCRATCH/NAME.log.
start_board() {
    local name=$1 port
    shift
    port=$(free_port)
    "$BOARD" --listen "127.0.0.1:$port" --database "$DB_URL" "$@" 2>"$SCRATCH/$name.log" &
    local pid=$!
    BOARD_PIDS+=("$pid")
    printf -v "URL_$name" '%s' "http://127.0.0.1:$port"
    printf -v "PID_$name" '%s' "$pid"
    wait_for 30 "answer from board $name" answers "http://127.0.0.1:$port"
}

# await_verifiers PID COUNT: the board PID's verifier processes, in
# VERIFIERS, once there are COUNT and each names itself (which takes a
# moment after it is started, longer under the sanitizers).
await_verifiers() {
    mapfile -t VERIFIERS < <(pgrep -P "$1")
    [ "${#VERIFIERS[@]}" = "$2" ] || fail "$2 verifiers of board $1, found ${VERIFIERS[*]}"
    wait_for 30 "verifiers named zeku-verifier in ps" verifiers_named
}
verifiers_named() {
    local pid
    for pid in "${VERIFIERS[@]}"; do
        [ "$(cat "/proc/$pid/comm")" = zeku-verifier ] || return 1
    done
}

# api METHOD URL [curl options...]: sets STATUS and BODY.
api() {
    local method=$1 url=$2
    shift 2
    BODY=$(curl -s -X "$method" -w '\n%{http_code}' "$@" "$url")
    STATUS=${BODY##*$'\n'}
    BODY=${BODY%$'\n'*}
}

expect_status() {
    [ "$STATUS" = "$1" ] || fail "$2: status $STATUS, expected $1 ($BODY)"
}

field() { jq -r "$1" <<<"$BODY"; }

# claim NAME: claims the name on $URL; prints its key.
claim() {
    api POST "$URL/api/v1/players" -d "{\"name\": \"$1\"}"
    expect_status 201 "claiming $1"
    field .key
}

# submit KEY FILE: sends the replay; sets STATUS, BODY.
submit() {
    api POST "$URL/api/v1/runs" -H "Authorization: Bearer $1" --data-binary @"$2"
}

run_done() {
    local status
    status=$(curl -fs "$URL/api/v1/runs/$1" | jq -r .status)
    [ "$status" = verified ] || [ "$status" = refused ]
}

# settled ID: waits until the run is verified or refused; sets BODY.
settled() {
    wait_for 60 "verdict on run $1" run_done "$1"
    api GET "$URL/api/v1/runs/$1"
}

# What a fresh zeku-sim makes of a replay: "EXIT SCORE FRAMES", the score
# and frame count from its last frame line.
sim_verdict() {
    local out status
    out=$("$SIM" --replay "$1" 2>/dev/null)
    status=$?
    echo "$status $(grep '^frame ' <<<"$out" | tail -n 1 | awk '{print $6, $2}')"
}
