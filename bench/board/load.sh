#!/usr/bin/env bash
# The score board under load, from the loopback, on SQLite and on a scratch
# PostgreSQL 15, each beside its floor in the same run (docs/performance.md):
#   load.sh BUILD_DIR CORPUS_DIR WORK_DIR
# 1. The ceiling: the verifier alone (zeku_verify_ceiling), N processes,
#    round the corpus for CEILING_SECONDS at a time.
# 2. Runs submitted: a fresh board with N verifier processes, 256 players
#    (four a connection, in turn), wrk submitting the corpus's runs (each
#    once, but where two threads' shares meet) on LOAD_THREADS connections. Their queues hold 2,560 runs, more
#    than the verifiers finish while a turned-away connection waits; with
#    64 players the queue ran dry now and then (a board on SQLite verified
#    72 % of its ceiling, against 79 %). After a warm-up, the board and the
#    ceiling in turns:
#    SLICES windows of SLICE_SECONDS in which the board runs, each between
#    two of the ceiling's, for which the board, its verifiers, its database
#    and wrk are stopped (SIGSTOP). The host's speed changes by a third
#    within a minute, too much for a ceiling taken only before the board
#    and after it. Verified runs a second counted in the database, as a
#    share of the mean of the two ceilings around each window. Said when
#    the corpus ran out before the last window ended (the rate is then less
#    than the board could do). N is each of VERIFIERS: one a core (the
#    board's default), and three a four cores, which leaves the board's
#    intake, its database and wrk cores of their own. An entry N:pinned puts
#    N verifiers (and the ceiling's processes) on the first N cores and the
#    board's process, its database and wrk on the others, as on a board
#    whose database and players are on other machines: there the share
#    tells how much of its verifiers' time the board's round trips take.
# 3. Reading the board: 1,000,000 verified runs of as many players seeded
#    straight into the database, then wrk reading the first page, and the
#    page at rank 900,000 by its cursor, for READ_SECONDS each: requests a
#    second and the 99th percentile.
# 4. Connections (SQLite): twenty requests on one kept-alive connection,
#    the health check's latency (wrk, its 99th percentile) while 500
#    connections drip a header byte every 2 s, and the board's resident
#    memory with 5,000 idle connections open.
# The board's peak resident memory after each. Rate limits are off: one
# address sends everything. DATABASES="sqlite" (or "postgresql") measures
# one alone; PARTS="connections" (or "throughput") one part alone.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: load.sh BUILD_DIR CORPUS_DIR WORK_DIR}" && pwd)
CORPUS=$(cd "${2:?usage: load.sh BUILD_DIR CORPUS_DIR WORK_DIR}" && pwd)
WORK=${3:?usage: load.sh BUILD_DIR CORPUS_DIR WORK_DIR}
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$BENCH_DIR/../.." && pwd)
CEILING_SECONDS=${CEILING_SECONDS:-3}
SLICE_SECONDS=${SLICE_SECONDS:-3}
SLICES=${SLICES:-4}
READ_SECONDS=${READ_SECONDS:-20}
WARM_UP_SECONDS=${WARM_UP_SECONDS:-2}
PLAYERS=${PLAYERS:-256}
LOAD_THREADS=${LOAD_THREADS:-64}
VERIFIERS=${VERIFIERS:-$(nproc) $(($(nproc) * 3 / 4)) $(($(nproc) / 2)):pinned}
SEEDED_RUNS=${SEEDED_RUNS:-1000000}
SEEDED_PLAYERS=$SEEDED_RUNS
DEEP_RANK=$((SEEDED_RUNS * 9 / 10))
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

# Boards, databases and curl as the board's tests have them. The database on
# PostgreSQL keeps fsync on, as a real server does.
BOARD="$BUILD_DIR/zeku-board"
export PG_SCRATCH_DURABLE=1
source "$SOURCE_DIR/tests/board/board_harness.sh"
# wrk is stopped with the rest, whatever ends the benchmark.
WRK_PID=
trap '[ -z "$WRK_PID" ] || kill "$WRK_PID" 2>/dev/null; cleanup' EXIT
# The board finds the pictures and its page in its working directory.
cd "$SOURCE_DIR"

stop_board() {
    kill -TERM "$BOARD_PID" && wait "$BOARD_PID"
}

# The cores of a pinned measurement (empty otherwise): the verifiers' and the
# rest's.
VERIFIER_CPUS= REST_CPUS=
# on_cpus CPUS COMMAND...: the command, on those cores if any are named.
on_cpus() {
    local cpus=$1
    shift
    if [ -n "$cpus" ]; then
        exec taskset -c "$cpus" "$@"
    fi
    exec "$@"
}

# pin CPUS PID...: every thread of the processes onto those cores.
pin() {
    local cpus=$1 pid
    shift
    for pid in "$@"; do
        taskset -a -p -c "$cpus" "$pid" >/dev/null
    done
}

# ceiling PROCESSES: runs a second of the verifier alone in that many processes.
ceiling() {
    local log=$WORK/ceiling.txt process
    : >"$log"
    for ((process = 0; process < $1; ++process)); do
        (cd "$SOURCE_DIR" && on_cpus "$VERIFIER_CPUS" "$BUILD_DIR/bench/zeku_verify_ceiling" \
            "$CEILING_SECONDS" "$CORPUS/list.txt" >>"$log") &
    done
    wait
    awk '{ runs += $2; frames += $4; wall = $6 > wall ? $6 : wall; cpu += $8 }
        END { printf "%.1f %.0f %.1f\n", runs / wall, frames / runs, cpu / runs * 1000 }' "$log"
}

# The board's resident memory at its peak: its own process, and the largest
# of its verifier processes, in MB.
peak_memory() {
    local main workers=0 pid kb
    main=$(awk '/^VmHWM/ { print $2 }' "/proc/$BOARD_PID/status")
    for pid in $(pgrep -P "$BOARD_PID"); do
        kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
        ((kb > workers)) && workers=$kb
    done
    echo "$((main / 1024)).$((main % 1024 * 10 / 1024)) MB, each verifier $((workers / 1024)).$((workers % 1024 * 10 / 1024)) MB"
}

# Processor time in ms of a process and its children, live and reaped.
tree_cpu_ms() {
    local pid ticks=0
    for pid in "$1" $(pgrep -P "$1"); do
        ticks=$((ticks + $(sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 + $14 + $15 }')))
    done
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

# Processor time in ms of the board and its database: for PostgreSQL, its
# server's processes too.
board_cpu_ms() {
    local ms
    ms=$(tree_cpu_ms "$BOARD_PID")
    if [[ $1 != sqlite:* ]]; then
        ms=$((ms + $(tree_cpu_ms "$(head -n 1 "$SCRATCH/pg/cluster/data/postmaster.pid")")))
    fi
    echo "$ms"
}

verified_count() {
    sql "SELECT COUNT(*) FROM runs WHERE status = 'verified';"
}

# The database's server's processes: none for SQLite.
database_processes() {
    if [[ $1 != sqlite:* ]]; then
        local server
        server=$(head -n 1 "$SCRATCH/pg/cluster/data/postmaster.pid")
        echo "$server" $(pgrep -P "$server")
    fi
}

# The processes stopped while the ceiling is taken: the board's, its
# database's server's and wrk.
board_processes() {
    echo "$BOARD_PID" $(pgrep -P "$BOARD_PID") "$WRK_PID" $(database_processes "$1")
}

# ceiling_in_turn DATABASE PROCESSES: the ceiling, with the board stopped.
# Run in a subshell of its own (< <(...)): if it is interrupted, its exit
# lets the board go on.
ceiling_in_turn() {
    local stopped
    stopped=$(board_processes "$1")
    trap "kill -CONT $stopped 2>/dev/null" EXIT
    kill -STOP $stopped
    ceiling "$2"
    kill -CONT $stopped
    trap - EXIT
}

# submitted DATABASE NAME VERIFIERS: a board of so many verifiers fed runs
# over HTTP, on an empty database, in turns with the ceiling of as many
# processes. Prints its verified runs a second, the ceiling, the share, the
# processor time a run of the board and its database, and the ceiling's
# frames and processor time a run.
submitted() {
    local database=$1 name=$2 keys=$WORK/$2-keys.txt used_up=$WORK/$2-used-up.txt i before after
    local started ended cpu slice runs=0 ns=0 board_ms=0 shares="" ceilings=""
    local ceiling_before ceiling_after frames game_ms games
    : >"$used_up"
    empty_board "$database"
    # Every player sends from the loopback: no per-address limit may count them.
    start_board "${name}_submit" --address-rate 0 --player-rate 0 --names-per-address 0 \
        --connections-per-address 0 --address-bytes-per-day 0 --workers "$3"
    BOARD_PID=$(eval echo "\$PID_${name}_submit") URL=$(eval echo "\$URL_${name}_submit")
    if [ -n "$REST_CPUS" ]; then
        pin "$REST_CPUS" "$BOARD_PID" $(database_processes "$database")
        pin "$VERIFIER_CPUS" $(pgrep -P "$BOARD_PID")
    fi
    : >"$keys"
    for ((i = 1; i <= PLAYERS; ++i)); do
        claim "load $i" >>"$keys"
    done
    # Stopped at the end, and bounded in time all the same; its timeout long
    # enough that no request answered across a stop counts as failed.
    on_cpus "$REST_CPUS" wrk -t "$LOAD_THREADS" -c "$LOAD_THREADS" --timeout 60s \
        -d "$((WARM_UP_SECONDS + (SLICES + 1) * (CEILING_SECONDS + 30) + SLICES * SLICE_SECONDS))s" \
        -s "$BENCH_DIR/submit_runs.lua" "$URL/api/v1/runs" \
        -- "$WORK/shares" "$keys" "$LOAD_THREADS" "$used_up" >"$WORK/$name-wrk.txt" 2>&1 &
    WRK_PID=$!
    # The windows are measured by the clock: a benchmark's, not a test's, wait.
    sleep "$WARM_UP_SECONDS"
    read -r ceiling_before frames game_ms < <(ceiling_in_turn "$database" "$3")
    ceilings=$ceiling_before games=$game_ms
    for ((slice = 1; slice <= SLICES; ++slice)); do
        cpu=$(board_cpu_ms "$database") started=$(date +%s%N) before=$(verified_count "$database")
        sleep "$SLICE_SECONDS"
        after=$(verified_count "$database") ended=$(date +%s%N)
        ns=$((ns + ended - started)) runs=$((runs + after - before))
        board_ms=$((board_ms + $(board_cpu_ms "$database") - cpu))
        ((slice < SLICES)) || echo "$name: submitting: $(peak_memory)" >>"$WORK/memory.txt"
        read -r ceiling_after _ game_ms < <(ceiling_in_turn "$database" "$3")
        ceilings="$ceilings $ceiling_after" games="$games $game_ms"
        shares="$shares $(awk -v runs=$((after - before)) -v ns=$((ended - started)) \
            -v a="$ceiling_before" -v b="$ceiling_after" \
            'BEGIN { printf "%.0f", 100 * runs / (ns / 1e9) / ((a + b) / 2) }')"
        ceiling_before=$ceiling_after
    done
    local used_up_threads
    used_up_threads=$(wc -l <"$used_up")
    local pending stored
    pending=$(sql "SELECT COUNT(*) FROM runs WHERE status = 'pending';")
    stored=$(sql "SELECT COUNT(*) FROM runs;")
    # A wrk thread with no runs left before the last window ended sent
    # nothing more, and every run stored leaves none to send: either way the
    # rate is the corpus's, not the board's.
    if ((used_up_threads > 0)) || [ "$stored" -ge "$(wc -l <"$CORPUS/list.txt")" ]; then
        echo "$name: THE CORPUS RAN OUT before the last window ended ($used_up_threads of $LOAD_THREADS wrk threads used up their share and their neighbour's, $stored of its $(wc -l <"$CORPUS/list.txt") runs stored): the rate is less than the board can do; make a larger corpus" >&2
    fi
    kill -INT "$WRK_PID"
    wait "$WRK_PID" || true
    stop_board
    local refused
    refused=$(sql "SELECT COUNT(*) FROM runs WHERE status = 'refused';")
    echo "$name: $runs runs verified in the windows, $pending pending at the end, $refused refused; share of the ceiling window by window:$shares %; wrk: $(tail -n 1 "$WORK/$name-wrk.txt")" >&2
    awk -v runs="$runs" -v ns="$ns" -v cpu="$board_ms" -v ceilings="$ceilings" \
        -v frames="$frames" -v games="$games" \
        'BEGIN { n = split(ceilings, c, " "); split(games, g, " ")
            for (k = 1; k <= n; ++k) { sum += c[k]; game += g[k] / n }
            rate = runs / (ns / 1e9); ceiling = sum / n
            printf "%.1f %.1f %.0f %.1f %s %.1f\n", rate, ceiling, 100 * rate / ceiling, cpu / runs, frames, game }'
}

# empty_board DATABASE: no players, runs or seeds left, if a board made its
# tables already. PostgreSQL's tables are truncated: rows deleted would stay
# as dead rows in its indexes, for the next board to walk past.
empty_board() {
    if [[ $1 == sqlite:* ]]; then
        [ -e "${1#sqlite:}" ] || return 0
        sql "BEGIN; DELETE FROM seeds; DELETE FROM best_runs; DELETE FROM runs; DELETE FROM players; COMMIT;"
    elif [ "$(sql "SELECT to_regclass('runs') IS NOT NULL;")" = t ]; then
        sql "TRUNCATE seeds, best_runs, queue, runs, players;"
    fi
}

# The database of the runs submitted emptied, then filled straight.
seed_board() {
    local database=$1
    local series_players series_runs override=""
    empty_board "$database"
    if [[ $database == sqlite:* ]]; then
        series_players="WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $SEEDED_PLAYERS) SELECT i FROM n"
        series_runs="WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $SEEDED_RUNS) SELECT i FROM n"
    else
        series_players="SELECT generate_series(1, $SEEDED_PLAYERS) AS i"
        series_runs="SELECT generate_series(1, $SEEDED_RUNS) AS i"
        override="OVERRIDING SYSTEM VALUE"
    fi
    # Scores spread over 0 to 9,999; a placeholder in place of each replay.
    sql "
BEGIN;
INSERT INTO players (id, name, key_hash, created_at) $override
    SELECT i, 'seeded ' || i, 'seeded ' || i, 1765000000 FROM ($series_players) AS s;
INSERT INTO runs (id, player_id, digest, replay, seed, live, status, score, outcome, frames,
                  submitted_at, verified_at) $override
    SELECT i, (i - 1) % $SEEDED_PLAYERS + 1, 'seeded ' || i, CAST('seeded' AS $( [[ $database == sqlite:* ]] && echo BLOB || echo BYTEA)),
           i, 0, 'verified', ((i % 10000) * 7919) % 10000, 'game-over', 3000, 1765000000 + i, 1765000000 + i
    FROM ($series_runs) AS s;
INSERT INTO best_runs (player_id, run_id, score)
    SELECT player_id, id, score FROM (
        SELECT player_id, id, score,
               ROW_NUMBER() OVER (PARTITION BY player_id ORDER BY score DESC, id) AS place
        FROM runs) AS ranked
    WHERE place = 1;
COMMIT;"
    if [[ $database != sqlite:* ]]; then
        sql "SELECT setval(pg_get_serial_sequence('players', 'id'), $SEEDED_PLAYERS);
SELECT setval(pg_get_serial_sequence('runs', 'id'), $SEEDED_RUNS); ANALYZE;" >/dev/null
    else
        sql "ANALYZE;"
    fi
}

# read_page DATABASE NAME QUERY: "REQUESTS_A_SECOND P50 P99 CPU_MS" of the
# page of the board QUERY asks for, 50 rows; CPU_MS is the processor time of
# the board and its database a request.
read_page() {
    local database=$1 name=$2 query=$3
    start_board "${name}_read" --address-rate 0
    BOARD_PID=$(eval echo "\$PID_${name}_read") URL=$(eval echo "\$URL_${name}_read")
    local page="$URL/api/v1/board?$query"
    [ "$(curl -sf "$page" | jq '.runs | length')" = 50 ] || {
        echo "the seeded board does not show 50 runs at $query" >&2
        return 1
    }
    # The board logs a line a request; its standard error is a file here.
    local cpu
    cpu=$(board_cpu_ms "$database")
    wrk -t 2 -c 8 -d "${READ_SECONDS}s" --latency "$page" >"$WORK/$name-read-wrk.txt"
    cpu=$(($(board_cpu_ms "$database") - cpu))
    echo "$name: reading $query: $(peak_memory)" >>"$WORK/memory.txt"
    stop_board
    awk -v cpu="$cpu" '/Requests\/sec/ { rate = $2 } $1 == "50%" { p50 = $2 } $1 == "99%" { p99 = $2 }
        / requests in / { requests = $1 }
        END { printf "%s %s %s %.3f\n", rate, p50, p99, cpu / requests }' "$WORK/$name-read-wrk.txt"
}

# The cursor of the row at rank RANK, for the page after it.
cursor_at() {
    sql "SELECT score || ':' || run_id || ':' || $1 FROM best_runs ORDER BY score DESC, run_id
         LIMIT 1 OFFSET $(($1 - 1));"
}

# Connections that hold the board: its health check's p99 among 500 dripping
# ones, its resident memory with 5,000 idle ones open.
connections() {
    local clients="python3 $SOURCE_DIR/tests/board/abuse_clients.py" drip port rss open
    use_database sqlite
    start_board connections --address-rate 0 --connections-per-address 0 --workers 1
    BOARD_PID=$PID_connections URL=$URL_connections port=${URL_connections##*:}
    # Twenty answers on one kept-alive connection: none waits for an acknowledgement.
    curl -s -w '%{time_total}\n' $(printf -- "-o /dev/null $URL/api/v1/board?limit=50 %.0s" {1..20}) |
        sort -n | awk '{ t[NR] = $1 * 1000 } END { printf "connections: 20 board pages on one connection: fastest %.2f ms, median %.2f ms, slowest %.2f ms\n", t[1], t[10], t[20] }'
    $clients drip "$port" 500 >"$WORK/drip.json" &
    drip=$!
    wait_for 30 "500 dripping connections" bash -c \
        "curl -fs $URL/metrics | grep -q '^zeku_board_open_connections 50[0-9]'"
    # Within the 10 s the dripping connections are given.
    wrk -t 1 -c 4 -d 6s --latency "$URL/api/v1/health" >"$WORK/health-wrk.txt"
    wait "$drip"
    echo "connections: the health check while 500 connections drip: $(awk '/Requests\/sec/ { rate = $2 } $1 == "50%" { p50 = $2 } $1 == "99%" { p99 = $2 } END { printf "%s requests/s, p50 %s, p99 %s", rate, p50, p99 }' "$WORK/health-wrk.txt")"
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$BOARD_PID/status")
    coproc HOLD { $clients hold "$port" 5000; }
    read -r open <&"${HOLD[0]}"
    wait_for 10 "5,000 idle connections" bash -c \
        "curl -fs $URL/metrics | grep -q '^zeku_board_open_connections 500[0-9]'"
    echo "connections: the board's resident memory: $((rss / 1024)) MB before, $(($(awk '/^VmRSS/ { print $2 }' "/proc/$BOARD_PID/status") / 1024)) MB with 5,000 idle connections $open"
    echo >&"${HOLD[1]}"
    wait "$HOLD_PID"
    stop_board
}

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ ${PARTS:-throughput connections} == *connections* ]]; then
    connections
fi
[[ ${PARTS:-throughput} == *throughput* ]] || exit 0
echo "corpus: $(wc -l <"$CORPUS/list.txt") runs"
# Each wrk thread's share of the corpus: the runs whose place in the list is
# its number, modulo the threads (and, once that is sent, its neighbour's).
mkdir -p "$WORK/shares"
awk -v threads="$LOAD_THREADS" -v dir="$WORK/shares" '{ print > (dir "/" (NR - 1) % threads) }' \
    "$CORPUS/list.txt"
for name in ${DATABASES:-sqlite postgresql}; do
    use_database "${name/postgresql/postgres}"
    database=$DB_URL
    for entry in $VERIFIERS; do
        verifiers=${entry%:pinned} label="$name, ${verifiers} verifiers" VERIFIER_CPUS= REST_CPUS=
        if [ "$entry" != "$verifiers" ]; then
            VERIFIER_CPUS=0-$((verifiers - 1)) REST_CPUS=$verifiers-$(($(nproc) - 1))
            label="$label on cores $VERIFIER_CPUS (the rest on $REST_CPUS)"
        fi
        read -r rate ceiling_rate share run_cpu_ms mean_frames cpu_ms < <(submitted "$database" "${name}_${entry/:/_}" "$verifiers")
        # The database's server on every core again.
        [ -z "$REST_CPUS" ] || pin "0-$(($(nproc) - 1))" $(database_processes "$database")
        echo "$label: ceiling (the verifier alone, $verifiers processes, $((SLICES + 1)) times ${CEILING_SECONDS} s in turns with the board): $ceiling_rate runs/s ($mean_frames frames a run on average, $cpu_ms ms of processor a run)"
        echo "$label: submitted over HTTP, $SLICES windows of ${SLICE_SECONDS} s: $rate verified runs/s = $share % of the ceiling; $run_cpu_ms ms of processor a run for the board and its database = $(awk -v a="$cpu_ms" -v b="$run_cpu_ms" 'BEGIN { printf "%.0f", 100 * a / b }') % spent verifying"
    done
    VERIFIER_CPUS= REST_CPUS=
    seed_board "$database"
    read -r requests p50 p99 page_cpu_ms < <(read_page "$database" "$name" "limit=50&offset=0")
    echo "$name: first page of $SEEDED_RUNS runs, ${READ_SECONDS} s, 8 connections: $requests requests/s, p50 $p50, p99 $p99, $page_cpu_ms ms of processor a request for the board and its database"
    read -r requests p50 p99 page_cpu_ms < <(read_page "$database" "$name" \
        "limit=50&after=$(cursor_at $((DEEP_RANK - 1)))")
    echo "$name: the page at rank $DEEP_RANK by its cursor, ${READ_SECONDS} s, 8 connections: $requests requests/s, p50 $p50, p99 $p99, $page_cpu_ms ms of processor a request for the board and its database"
    [ "$name" = sqlite ] || bash "$SOURCE_DIR/tests/board/pg_scratch.sh" stop "$SCRATCH/pg"
done
echo "peak resident memory of the board:"
sed 's/^/  /' "$WORK/memory.txt"
