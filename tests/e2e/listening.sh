# Listening to the game: SDL's disk audio driver writes its sound into a file
# at the pace it is played (16-bit stereo at 44.1 kHz), and sox measures
# stretches of it. Sourced by the cases that listen.

BYTES_PER_FRAME=4 # two 16-bit channels

# start_game_listening DIR NAME [OPTION]...: the game, its sound written to
# $WORK/NAME.raw.
start_game_listening() {
    local dir=$1
    SOUND_FILE=$WORK/$2.raw
    shift 2
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$SOUND_FILE start_game "$dir" "$@"
    wait_for_window
}

# Everything written so far.
whole_level() {
    level 0 "$(mark)"
}

# mark: how much sound has been written so far, in sample frames.
mark() {
    echo $(($(stat -c %s "$SOUND_FILE") / BYTES_PER_FRAME))
}

# level FROM TO WHAT: sox's peak and RMS level (dBFS) of the sound written
# between two marks, as "peak rms"; -inf for digital silence.
level() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$SOUND_FILE" -n trim "$1"s ="$2"s stats 2>&1 |
        awk '/^Pk lev dB/ {peak = $4} /^RMS lev dB/ {rms = $4} END {print peak, rms}'
}

# audible PEAK_RMS: some sound, louder than -50 dBFS RMS.
audible() {
    local rms=${1#* }
    [ "$rms" != -inf ] && awk -v r="$rms" 'BEGIN {exit !(r > -50)}'
}

silent() {
    [ "$1" = "-inf -inf" ]
}

# A stretch of sound: marks taken SECONDS apart, after a settling pause for
# the game's buffers to drain.
stretch() {
    sleep 0.4
    local from
    from=$(mark)
    sleep "$1"
    level "$from" "$(mark)"
}

# What the game writes now is silent, or heard: the game has taken in the
# last key or focus change.
quiet() {
    silent "$(stretch 0.3)"
}

heard() {
    audible "$(stretch 0.3)"
}
