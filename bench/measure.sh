#!/usr/bin/env bash
# Whole-process figures of ZEKU, next to the frame benchmarks:
#   - zeku_bench: the busiest play frame against clearing and handing over the
#     back buffer, the title frame, the display, loading the pictures;
#   - zeku-sim: frames a second over a whole scripted game, with and without
#     --png, and its peak resident memory (GNU time);
#   - the windowed game under Xvfb and Openbox: time from start to the first
#     presented frame (strace), its share of one core over 30 s at 60 frames a
#     second (/proc/<pid>/stat), its peak resident memory (/proc VmHWM).
# Usage: bench/measure.sh BUILD_DIR   (a Release build of zeku, zeku-sim and
# zeku_bench). Results go to BUILD_DIR/measure/, the summary also to stdout.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: bench/measure.sh BUILD_DIR}" && pwd)
OUT=$BUILD/measure
rm -rf "$OUT"
mkdir -p "$OUT"

ZEKU=$BUILD/zeku
SIM=$BUILD/zeku-sim
BENCH=$BUILD/bench/zeku_bench

# The game the simulator plays: seed 1 and a pad script that clears the stage.
SIM_SEED=1
SIM_INPUT=$ROOT/bench/clear_game.pad
SIM_RUNS=10
STARTUP_RUNS=7
PLAY_SECONDS=30
CLOCK_TICKS=$(getconf CLK_TCK)

STARTED_PIDS=()
cleanup() {
    local i
    for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${STARTED_PIDS[i]}" 2>/dev/null || true
        wait "${STARTED_PIDS[i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT

SUMMARY=()
note() {
    SUMMARY+=("$1")
}

median() {
    sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# "met" or "MISSED" for value <= limit, or for value >= limit when the third
# argument is ">=".
verdict() {
    awk -v v="$1" -v l="$2" -v at_least="${3:-}" 'BEGIN {
        ok = at_least == ">=" ? v + 0 >= l + 0 : v + 0 <= l + 0
        print (v != "n/a" && ok) ? "met" : "MISSED"
    }'
}

echo "== machine"
{
    uname -sr
    grep -m1 'model name' /proc/cpuinfo
    echo "cores: $(nproc)   load average: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$OUT/machine.txt"

echo "== frame benchmarks (zeku_bench)"
"$BENCH" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/bench.json" --benchmark_out_format=json | tee "$OUT/bench.txt"
ratio=$(sed -n 's/^busiest play frame .* = \([0-9.]*\) .*/\1/p' "$OUT/bench.txt")
note "busiest play frame / baseline: ${ratio:-n/a} (target <= 3: $(verdict "${ratio:-n/a}" 3))"

echo "== zeku-sim over a whole game"
frames=$(cd "$ROOT" && "$SIM" --seed $SIM_SEED --frames 100000 --input "$SIM_INPUT" |
    awk '/^frame / {n = $2; scene = $4} END {print n, scene}')
read -r game_frames game_scene <<<"$frames"
echo "seed $SIM_SEED, $(basename "$SIM_INPUT"): $game_frames frames, ends in scene $game_scene"
# Prints: wall frames/s, processor frames/s, peak resident kB over the runs.
sim_throughput() { # extra arguments of zeku-sim...
    local wall=0 processor=0 peak=0 e u s m
    for ((run = 0; run < SIM_RUNS; run++)); do
        (cd "$ROOT" && /usr/bin/time -f '%e %U %S %M' -o "$OUT/sim_time.txt" \
            "$SIM" --seed $SIM_SEED --frames 100000 --input "$SIM_INPUT" "$@" >/dev/null)
        read -r e u s m <"$OUT/sim_time.txt"
        wall=$(awk -v a="$wall" -v b="$e" 'BEGIN {print a + b}')
        processor=$(awk -v a="$processor" -v b="$u" -v c="$s" 'BEGIN {print a + b + c}')
        ((m > peak)) && peak=$m
    done
    awk -v f="$game_frames" -v r=$SIM_RUNS -v w="$wall" -v p="$processor" -v k="$peak" \
        'BEGIN {printf "%.0f %.0f %d\n", f * r / w, f * r / p, k}'
}
read -r plain_wall plain_cpu plain_peak < <(sim_throughput)
read -r png_wall png_cpu png_peak < <(sim_throughput --png "$OUT/sim_last_frame.png")
{
    echo "without --png: $plain_wall frames/s of wall time, $plain_cpu of processor time, peak RSS $plain_peak kB"
    echo "with --png:    $png_wall frames/s of wall time, $png_cpu of processor time, peak RSS $png_peak kB"
} | tee "$OUT/sim.txt"
sim_peak=$((plain_peak > png_peak ? plain_peak : png_peak))
note "zeku-sim, whole game of $game_frames frames: $plain_wall frames/s ($plain_cpu per processor second); with --png $png_wall ($png_cpu)"

echo "== zeku-sim --replay: verifying a recorded game"
# The same game recorded as a replay, and a replay of no frames for the
# start-up alone. Verifying prints the trace too, as CI runs it.
(cd "$ROOT" && "$SIM" --seed $SIM_SEED --frames 100000 --input "$SIM_INPUT" \
    --record "$OUT/game.replay" >/dev/null)
(cd "$ROOT" && "$SIM" --seed $SIM_SEED --frames 0 --record "$OUT/empty.replay" >/dev/null)
# Prints the processor milliseconds of one run of a command, the median of
# SIM_RUNS (bash's own timing: to the millisecond, where /usr/bin/time gives
# tens).
# The command is timed itself, not a subshell that execs it: bash reports no
# time for such a subshell.
process_millis() { # command...
    local run u s TIMEFORMAT='%3U %3S'
    for ((run = 0; run < SIM_RUNS; run++)); do
        cd "$ROOT"
        { time "$@" >/dev/null 2>"$OUT/verify_stderr.txt"; } 2>"$OUT/verify_time.txt" ||
            echo "$* failed" >&2
        read -r u s <"$OUT/verify_time.txt"
        awk -v u="$u" -v s="$s" 'BEGIN {print (u + s) * 1000}'
    done | median
}
verify_millis() { # replay
    process_millis "$SIM" --replay "$1"
}
verify_whole=$(verify_millis "$OUT/game.replay")
verify_startup=$(verify_millis "$OUT/empty.replay")
# The floor: a process that starts and ends doing nothing, timed the same way.
process_floor=$(process_millis /bin/true)
verify_rate=$(awk -v f="$game_frames" -v w="$verify_whole" -v s="$verify_startup" \
    'BEGIN {print (w > s) ? sprintf("%.0f", f * 1000 / (w - s)) : "n/a"}')
{
    echo "whole replay of $game_frames frames: $verify_whole ms of processor time (start-up alone: $verify_startup ms; /bin/true: $process_floor ms)"
    echo "start-up excluded: $verify_rate frames per processor second"
} | tee "$OUT/verify.txt"
note "zeku-sim --replay, $game_frames frames: $verify_whole ms of processor time with start-up (target <= 20: $(verdict "$verify_whole" 20)); no frames: $verify_startup ms (target <= 10: $(verdict "$verify_startup" 10)); the floor, /bin/true: $process_floor ms; $verify_rate frames per processor second without start-up (target >= 100000: $(verdict "$verify_rate" 100000 ">="))"

echo "== the windowed game under Xvfb"
SCRATCH=$OUT/scratch
mkdir -p "$SCRATCH/run" "$SCRATCH/runtime"
chmod 700 "$SCRATCH/runtime"
ln -s "$ROOT/media" "$SCRATCH/run/media"
# A lock directory of our own, so that a game started elsewhere does not
# stop ours from starting.
export XDG_RUNTIME_DIR=$SCRATCH/runtime
# Nor do the developer's own settings change the window measured.
export XDG_CONFIG_HOME=$SCRATCH/config

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
xvfb=$!
STARTED_PIDS+=("$xvfb")
for _ in $(seq 100); do
    [ -s "$SCRATCH/display" ] && break
    sleep 0.1
done
if [ ! -s "$SCRATCH/display" ]; then
    echo "measure.sh: Xvfb did not start (see $SCRATCH/xvfb.log)" >&2
    exit 1
fi
DISPLAY=":$(head -n1 "$SCRATCH/display")"
export DISPLAY
HOME=$SCRATCH XDG_CONFIG_HOME=$SCRATCH openbox >"$SCRATCH/openbox.log" 2>&1 &
STARTED_PIDS+=("$!")
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# Processor time of a process, all its threads, in clock ticks.
ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# Start to first presented frame. strace stops the game only at the two system
# calls it filters in the kernel (seccomp-bpf): its start (execve) and the
# frame clock's sleep that each PresentFrame makes just before it hands the
# frame to the display. Also taken from the kernel at that moment: processor
# time and time spent waiting for a processor, over all threads.
startup_once() { # strace log, prefix command...
    local log=$1 tracer game="" run=0 wait=0 task
    shift
    (cd "$SCRATCH/run" && exec "$@" strace --seccomp-bpf -f -ttt -e trace=execve,clock_nanosleep \
        -o "$log" "$ZEKU") >/dev/null 2>&1 &
    tracer=$!
    for _ in $(seq 1000); do
        grep -q TIMER_ABSTIME "$log" 2>/dev/null && break
        sleep 0.005
    done
    game=$(pgrep -P "$tracer" || true)
    if [ -n "$game" ]; then
        for task in /proc/"$game"/task/*/schedstat; do
            read -r r w _ <"$task" || continue
            run=$((run + r))
            wait=$((wait + w))
        done
        kill "$game" 2>/dev/null || true
    fi
    wait "$tracer" 2>/dev/null || true
    awk -v run="$run" -v wait="$wait" '/execve\(/ && !s {s = $2}
        /TIMER_ABSTIME/ && !f {f = $2}
        END {if (f) printf "%.1f %.1f %.1f\n", (f - s) * 1000, run / 1e6, wait / 1e6; else print "n/a"}' "$log"
}
startup_series() { # file, prefix command...
    local file=$1 run
    shift
    for ((run = 0; run < STARTUP_RUNS; run++)); do
        startup_once "$OUT/$(basename "$file" .txt).$run.strace" "$@" | tee -a "$file"
    done
}
column_median() { # file, column
    awk -v c="$2" '{print $c}' "$1" | median
}
echo "start to first presented frame, ms (on a processor, waiting for one):"
startup_series "$OUT/startup.txt"
startup=$(column_median "$OUT/startup.txt" 1)
note "start to first presented frame: median $startup ms of $STARTUP_RUNS, of which $(column_median "$OUT/startup.txt" 2) ms on a processor and $(column_median "$OUT/startup.txt" 3) ms waiting for one (target <= 150: $(verdict "$startup" 150))"

# 30 s of play with fire held. Fire is let go for 50 ms four times a second,
# so that a game lost on the way starts again from the title, which waits for
# every key to be released and meanwhile polls without presenting frames.
(cd "$SCRATCH/run" && exec "$ZEKU") >"$SCRATCH/zeku.log" 2>&1 &
game=$!
STARTED_PIDS+=("$game")
window=$(timeout 10 xdotool search --sync --name '^ZEKU$' | head -n1 || true)
if [ -z "$window" ]; then
    echo "measure.sh: the game's window did not appear (see $SCRATCH/zeku.log)" >&2
    exit 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1
xdotool keydown z sleep 0.2 keyup z sleep 1
# hold_fire SECONDS: fire held, let go for 50 ms four times a second.
hold_fire() {
    local fire=() quarter
    for ((quarter = 0; quarter < $1 * 4; quarter++)); do
        fire+=(keydown z sleep 0.2 keyup z sleep 0.05)
    done
    xdotool "${fire[@]}"
}
# The frames presented are counted second by second by perf, where it may
# trace the game: each frame's sleep on the frame clock is an absolute one
# (flags 1). A lost game shows as the two seconds of its result screen.
counter=""
if command -v perf >/dev/null; then
    perf stat -I 1000 -x, -e syscalls:sys_enter_clock_nanosleep --filter 'flags == 1' \
        -p "$game" -o "$SCRATCH/perf_frames.csv" -- sleep "$PLAY_SECONDS" >/dev/null 2>&1 &
    counter=$!
fi
game_before=$(ticks "$game")
xvfb_before=$(ticks "$xvfb")
start=$(date +%s.%N)
hold_fire "$PLAY_SECONDS"
frames="n/a"
pace="n/a"
if [ -n "$counter" ] && wait "$counter"; then
    frames=$(awk -F, '/clock_nanosleep/ {n += $2} END {print n + 0}' "$SCRATCH/perf_frames.csv")
    pace=$(awk -F, '/clock_nanosleep/ {print $2}' "$SCRATCH/perf_frames.csv" | median)
fi
game_after=$(ticks "$game")
xvfb_after=$(ticks "$xvfb")
end=$(date +%s.%N)
game_peak=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
xdotool key Escape
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
awk -v g=$((game_after - game_before)) -v x=$((xvfb_after - xvfb_before)) -v hz="$CLOCK_TICKS" \
    -v s="$start" -v e="$end" -v f="$frames" -v p="$PLAY_SECONDS" -v m="$pace" \
    'BEGIN {t = e - s; printf "%.1f s: game %.2f %% of one core, Xvfb %.2f %%; %s frames presented in %d s, median %s a second\n",
            t, 100 * g / hz / t, 100 * x / hz / t, f, p, m}' |
    tee "$OUT/window.txt"
share=$(sed -n 's/.*game \([0-9.]*\) %.*/\1/p' "$OUT/window.txt")
note "windowed game at 60 fps: $(cut -d: -f2- "$OUT/window.txt" | sed 's/^ //') (target <= 5 %: $(verdict "$share" 5))"

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
# The game of the 30 s holds the one-copy lock until it has ended.
stop "$game"

echo "== the game's processor share against the floor program, at the same size"
# zeku_present_floor clears and presents a picture of the game's size (the
# whole screen in full screen) at 60 frames a second the cheapest way SDL
# allows. Each pair runs one after the other with fire held the same way.
FLOOR=$BUILD/bench/zeku_present_floor
FLOOR_SECONDS=12
# Processor time of a process's threads, in nanoseconds: the scheduler's own
# count, finer than the clock ticks, which at a share of 1 % over a few
# seconds are too coarse to compare two programs by.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{t += $1} END {print t + 0}'
}
# share_of PID NAME: waits for its window NAME, then prints its share of one
# core, in per cent, over FLOOR_SECONDS of fire held.
share_of() {
    local pid=$1 window before after start end
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name "$2" | head -n1 || true)
    [ -n "$window" ] || { echo "n/a"; return; }
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1
    xdotool keydown z sleep 0.2 keyup z sleep 1
    before=$(cpu_ns "$pid")
    start=$(date +%s.%N)
    hold_fire "$FLOOR_SECONDS"
    after=$(cpu_ns "$pid")
    end=$(date +%s.%N)
    awk -v t=$((after - before)) -v s="$start" -v e="$end" \
        'BEGIN {printf "%.3f\n", 100 * t / 1e9 / (e - s)}'
}
# The pair is taken FLOOR_ROUNDS times, game and floor in turn, so that a
# slow stretch of the machine falls on both; the shares are their means.
FLOOR_ROUNDS=3
mean() {
    awk '{t += $1; n++} END {if (n) printf "%.2f\n", t / n; else print "n/a"}'
}
for size in "1x:--scale 1" "2x:--scale 2" "full screen:--fullscreen"; do
    name=${size%%:*}
    read -r -a options <<<"${size#*:}"
    game_shares=() floor_shares=()
    for ((round = 0; round < FLOOR_ROUNDS; round++)); do
        (cd "$SCRATCH/run" && exec "$ZEKU" "${options[@]}") >"$SCRATCH/zeku-floor.log" 2>&1 &
        game=$!
        STARTED_PIDS+=("$game")
        game_shares+=("$(share_of "$game" '^ZEKU$')")
        stop "$game"
        "$FLOOR" "${options[@]}" >"$SCRATCH/floor.log" 2>&1 &
        floor=$!
        STARTED_PIDS+=("$floor")
        floor_shares+=("$(share_of "$floor" '^ZEKU floor$')")
        stop "$floor"
    done
    echo "$name rounds: game ${game_shares[*]}; floor ${floor_shares[*]}" | tee -a "$OUT/floor.txt"
    game_share=$(printf '%s\n' "${game_shares[@]}" | mean)
    floor_share=$(printf '%s\n' "${floor_shares[@]}" | mean)
    target=$([ "$name" = 1x ] && echo 1.3 || echo 1.5)
    ratio=$(awk -v g="$game_share" -v f="$floor_share" 'BEGIN {if (f > 0) printf "%.2f", g / f; else print "n/a"}')
    echo "$name: game $game_share % of one core, floor $floor_share %, ratio $ratio" |
        tee -a "$OUT/floor.txt"
    note "game against the floor at $name: $game_share % against $floor_share % of one core, $ratio x (target <= $target: $(verdict "$ratio" "$target"))"
done

peak_mb=$(awk -v k="$game_peak" 'BEGIN {printf "%.1f", k / 1024}')
sim_mb=$(awk -v k="$sim_peak" 'BEGIN {printf "%.1f", k / 1024}')
note "peak resident memory: windowed game $peak_mb MB, zeku-sim $sim_mb MB (target <= 48: $(verdict "$peak_mb" 48), $(verdict "$sim_mb" 48))"

echo "== summary"
printf '%s\n' "${SUMMARY[@]}" | tee "$OUT/summary.txt"
