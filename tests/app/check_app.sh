#!/usr/bin/env bash
# The program around the game, without a display: its command line, and the
# data folder it chooses, creates and enters before the game starts.
#   check_app.sh CASE ZEKU VERSION [arguments...]
# Each case runs in a scratch folder with its own HOME, XDG_DATA_HOME,
# XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so that it never touches the
# developer's own. With no display the game goes as far as opening its window,
# which fails (exit code 255): whatever the program did before is done by then.
set -uo pipefail

case_name=$1
zeku=$2
version=$3
shift 3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime" "$scratch/cwd" "$scratch/home"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/xdg XDG_CONFIG_HOME=$scratch/config \
    XDG_RUNTIME_DIR=$scratch/runtime
unset DISPLAY WAYLAND_DISPLAY

fail() {
    echo "FAIL: $*" >&2
    for stream in out err; do
        [ -s "$scratch/$stream" ] && sed "s/^/  std$stream: /" "$scratch/$stream" >&2
    done
    exit 1
}

# run [arguments...]: the program in $scratch/cwd; sets status.
run() {
    (cd "$scratch/cwd" && exec "$zeku" "$@") >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "exit code $status, not $1"
}

# The game started and went on to open its window.
expect_window_attempted() {
    expect_status 255
    grep -q '^zeku: no display' "$scratch/err" || fail "the game did not try to open its window"
}

expect_nothing_in_working_directory() {
    [ -z "$(ls -A "$scratch/cwd")" ] || fail "written into the working directory: $(ls -A "$scratch/cwd")"
}

# The folder exists with mode 700 and the game started in it.
expect_private_folder() {
    [ -d "$1" ] || fail "the data folder $1 is not created"
    [ "$(stat -c %a "$1")" = 700 ] || fail "the data folder $1 has mode $(stat -c %a "$1"), not 700"
}

case $case_name in
help)
    run --help
    expect_status 0
    [ ! -s "$scratch/err" ] || fail "--help writes to standard error"
    for word in "usage: zeku" "--data-dir DIR" "--version" "Escape" '$XDG_DATA_HOME/zeku' \
        "watching a replay" ". and ,"; do
        grep -qF -- "$word" "$scratch/out" || fail "--help does not say '$word'"
    done
    ;;
version)
    run --version
    expect_status 0
    [ "$(cat "$scratch/out")" = "zeku $version" ] || fail "--version prints '$(cat "$scratch/out")'"
    ;;
bad_option)
    # The reason on the first line of standard error, the usage after it, and
    # no window: the program ends before it would report the missing display.
    expected=$1
    shift
    run "$@"
    expect_status 2
    [ "$(head -n 1 "$scratch/err")" = "zeku: $expected" ] || fail "the reason is not 'zeku: $expected'"
    grep -q '^usage: zeku' "$scratch/err" || fail "no usage on standard error"
    ! grep -q 'display' "$scratch/err" || fail "the window was tried"
    [ ! -s "$scratch/out" ] || fail "something on standard output"
    expect_nothing_in_working_directory
    ;;
xdg_data_home)
    run
    expect_window_attempted
    expect_private_folder "$XDG_DATA_HOME/zeku"
    expect_nothing_in_working_directory
    ;;
home_when_xdg_data_home_is_unset)
    unset XDG_DATA_HOME
    run
    expect_window_attempted
    expect_private_folder "$HOME/.local/share/zeku"
    ;;
named_folder)
    run --data-dir "$scratch/saves/zeku"
    expect_window_attempted
    expect_private_folder "$scratch/saves/zeku"
    [ ! -e "$XDG_DATA_HOME" ] || fail "the usual data folder is made as well"
    ;;
source_folder)
    # A working directory with pictures is the data folder, as it always was.
    mkdir "$scratch/cwd/media"
    run
    expect_window_attempted
    [ ! -e "$XDG_DATA_HOME" ] || fail "a data folder is made though the working directory has media/"
    ;;
unusable_folder)
    # A folder below a regular file can be neither made nor entered, even by root.
    touch "$scratch/file"
    run --data-dir "$scratch/file/zeku"
    expect_window_attempted
    grep -qx "zeku: cannot use the data folder $scratch/file/zeku (Not a directory): the best score will not be saved" \
        "$scratch/err" || fail "no line saying why nothing will be saved"
    expect_nothing_in_working_directory
    ;;
unwritable_folder)
    # The process's own folder in /proc exists and takes no files, not even root's.
    run --data-dir /proc/self
    expect_window_attempted
    grep -qE '^zeku: the data folder /proc/self is not writable \(.+\): the best score will not be saved$' \
        "$scratch/err" || fail "no line saying why nothing will be saved"
    expect_nothing_in_working_directory
    ;;
*)
    fail "no case $case_name"
    ;;
esac
echo "ok $case_name"
