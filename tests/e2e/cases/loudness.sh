# Whole games as a player hears them, measured with the EBU R128 meter the
# sound generator levels by (zeku-loudness), from what SDL's disk audio
# driver writes of the game's mixer: a cleared game played back from its
# replay (the stage, the boss, its end and the clear phrase), and a game
# played with real keys from the title (five seconds of its tune), through
# play with fire held and the craft swerving, to "GAME OVER" and its phrase.
# Both keep to the whole game's loudness and the mix's peaks; the title's
# tune is heard at the level it was made at; the result phrase stands out
# over it without a jump; the options' volumes at 50 take the title 6 dB
# down.

source "$E2E_DIR/listening.sh"

ZEKU_LOUDNESS="$BUILD_DIR/tools/soundgen/zeku-loudness"
SETTINGS=$XDG_CONFIG_HOME/zeku/settings.ini
FRAMES_A_SECOND=44100
# The game-over phrase lasts 1.85 s and starts as the craft's last
# explosion does, which rings for 0.7 s: the phrase is heard alone in its
# last 1.15 s.
PHRASE_ALONE_FRAMES=$((FRAMES_A_SECOND * 115 / 100))

# written_past FRAMES: the game has written that much sound.
written_past() {
    (($(mark) >= $1))
}

result_screen_gone() {
    ! game_over_shown
}

# swerve_marked: a swerve, marking where it starts: "GAME OVER" was not seen
# just before, so the phrase had not begun.
swerve_marked() {
    UNSEEN_MARK=$(mark)
    swerve
}

# silence_after FROM TO: the first mark after FROM where 50 ms of digital
# silence begin, before TO. The result screen stops the music and plays its
# phrase, which has no silence in it, and the title's tune starts two seconds
# later: the first silence is the end of the phrase.
silence_after() {
    local at=$1 step=$((FRAMES_A_SECOND / 20))
    while ((at + step <= $2)); do
        silent "$(level "$at" $((at + step)))" && echo "$at" && return
        at=$((at + step))
    done
    return 1
}

# figures FROM TO: the meter's reading of the sound between two marks,
# "integrated I momentary M short-term S range R true-peak P".
figures() {
    "$ZEKU_LOUDNESS" "$SOUND_FILE" "$1" "$2"
}

# figure NAME FIGURES: one figure of a reading.
figure() {
    awk -v name="$1" '{for (i = 1; i < NF; i += 2) if ($i == name) print $(i + 1)}' <<<"$2"
}

# within VALUE LOW HIGH
within() {
    awk -v v="$1" -v low="$2" -v high="$3" 'BEGIN {exit !(v >= low && v <= high)}'
}

run_case() {
    start_game_listening "$(new_game_dir)" clear_replay --replay "$SOURCE_DIR/tests/replays/sim_clear_seed1.replay"
    wait_for_exit 120 || fail "the replay of a cleared game plays to its end"
    local cleared
    cleared=$(figures 0 "$(mark)")
    echo "      a cleared game played back, $(($(mark) / FRAMES_A_SECOND)) s: $cleared"
    check "the cleared game reads -23 LUFS integrated, within 2 LU" \
        within "$(figure integrated "$cleared")" -25 -21
    check "... and peaks at -1 dBTP or under" within "$(figure true-peak "$cleared")" -100 -1

    start_game_listening "$(new_game_dir)" whole_game
    poll 30 written_past $((5 * FRAMES_A_SECOND)) || fail "the title's tune is written for five seconds"
    local title_end play_end result_end
    title_end=$(mark)
    start_play
    UNSEEN_MARK=$title_end
    play_until_game_over swerve_marked
    play_end=$(mark)
    poll 30 result_screen_gone || fail "the result screen gives way to the title"
    result_end=$(mark)
    quit_with_escape

    local whole title play result
    whole=$(figures 0 "$result_end")
    title=$(figures 0 "$title_end")
    play=$(figures "$title_end" "$play_end")
    result=$(figures "$play_end" "$result_end")
    echo "      a lost game, $((result_end / FRAMES_A_SECOND)) s: $whole"
    echo "      the title: $title"
    echo "      the play: $play"
    echo "      the result screen: $result"
    local title_lufs
    title_lufs=$(figure integrated "$title")
    check "a lost game reads -23 LUFS integrated, within 2 LU" \
        within "$(figure integrated "$whole")" -25 -21
    check "... and peaks at -1 dBTP or under" within "$(figure true-peak "$whole")" -100 -1
    check "the title's tune is heard at the level it was made at, -24 LUFS within 0.5 LU" \
        within "$title_lufs" -24.5 -23.5
    # "GAME OVER" is seen a moment into the phrase, later on a loaded
    # machine: the phrase is found by where it ends (the tunes hold no 50 ms
    # of digital silence), and its loudest 400 ms tell how loud it is heard.
    local phrase_end phrase tune
    phrase_end=$(silence_after "$UNSEEN_MARK" "$result_end") ||
        fail "the result phrase ends in silence before the title's tune"
    phrase=$(figure momentary "$(figures $((phrase_end - PHRASE_ALONE_FRAMES)) "$phrase_end")")
    echo "      the result phrase, heard alone: momentary $phrase"
    tune=$(figure momentary "$title")
    check "the result phrase stands out over the title's tune, by 6 LU at most" \
        within "$phrase" "$tune" "$(awk -v t="$tune" 'BEGIN {print t + 6}')"

    mkdir -p "$(dirname "$SETTINGS")"
    printf '[sound]\nmusic = 50\neffects = 50\n' >"$SETTINGS"
    start_game_listening "$(new_game_dir)" volumes_at_50
    poll 30 written_past $((5 * FRAMES_A_SECOND)) || fail "the title's tune is written for five seconds"
    title_end=$(mark)
    quit_with_escape
    local softer
    softer=$(figure integrated "$(figures 0 "$title_end")")
    echo "      the title with the volumes at 50: $softer LUFS"
    check "the options' volumes at 50 take the title 6 dB down" \
        within "$(awk -v a="$title_lufs" -v b="$softer" 'BEGIN {print a - b}')" 5.5 6.5
}
