#!/usr/bin/env bash
# Runs every real-window test (the window and end-to-end suites) again and
# again, to show that they hold on an idle or a busy machine:
#   tests/repeat.sh BUILD_DIR RUNS [--loaded]
# With --loaded, stress-ng keeps every core busy the whole time. Failed runs
# keep their output in BUILD_DIR/repeat/run-N.log.
set -uo pipefail

build=$(cd "${1:?usage: repeat.sh BUILD_DIR RUNS [--loaded]}" && pwd)
runs=${2:?usage: repeat.sh BUILD_DIR RUNS [--loaded]}
loaded=${3:-}
logs=$build/repeat
mkdir -p "$logs"

stress=""
if [ "$loaded" = --loaded ]; then
    stress-ng --cpu "$(nproc)" --quiet &
    stress=$!
    trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null' EXIT
fi

passed=0 failed=0
for ((run = 1; run <= runs; run++)); do
    log=$logs/run-$run.log
    # As many at a time as ./dev test runs them.
    if ctest --test-dir "$build" -R '^(window|e2e)\.' -j "$(nproc)" --output-on-failure >"$log" 2>&1; then
        passed=$((passed + 1))
        rm -f "$log"
        echo "run $run: passed"
    else
        failed=$((failed + 1))
        echo "run $run: FAILED, see $log"
        grep -E '\(Failed\)|FAIL' "$log" | head -n 5
    fi
done
echo "repeat: $passed passed, $failed failed${loaded:+ (under load)}"
((failed == 0))
