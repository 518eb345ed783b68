#!/usr/bin/env bash
# The board's load benchmark's corpus: distinct runs of about 3,000 frames,
# recorded by zeku-sim from varied seeds and pads.
#   make_corpus.sh ZEKU_SIM OUT_DIR COUNT
# For each of eight seeds a base run is grown half a second at a time: of up
# to twelve random pad scripts (fire held, steering this way and that, down
# more often than up: the boss comes down on a craft that lingers at the
# top), the first that loses no life is kept, or else the one that loses
# fewest. The base runs that last 2,400 frames or more (some seeds' squadrons
# corner the craft early whatever it does) then give variants, as many as
# COUNT needs, that follow them up to ten seconds before their end and are
# steered at random from there on. Each variant also steps the craft aside
# and back, two frames at a time, at two frames of its own in the base run's
# first seconds: the board counts runs whose first ten seconds of moving are
# another player's as copies, and every variant is a play of its own from
# there. Every file is a game of its own, down to its state hashes, and costs
# the verifier about what a whole run costs. Leaves OUT_DIR/SEED-N.replay,
# each different from all others, OUT_DIR/list.txt, their paths one a line,
# and OUT_DIR/corpus-version, which says how they were made.
set -euo pipefail

SIM=$(realpath "${1:?usage: make_corpus.sh ZEKU_SIM OUT_DIR COUNT}")
OUT=$(realpath -m "${2:?usage: make_corpus.sh ZEKU_SIM OUT_DIR COUNT}")
COUNT=${3:?usage: make_corpus.sh ZEKU_SIM OUT_DIR COUNT}
FRAMES=3000
CHUNK=30
TAIL=600
CANDIDATE_SEEDS=8
LONG_ENOUGH=2400
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
export SIM FRAMES CHUNK SCRATCH

# random_pads SEED FRAMES: a pad script in stretches of 4 to 30 frames.
random_pads() {
    awk -v seed="$1" -v frames="$2" 'BEGIN {
        srand(seed)
        split("16 16 18 20 18 20 17 17 24 0", pads, " ")
        while (frames > 0) {
            n = 4 + int(rand() * 27)
            if (n > frames) n = frames
            printf "%d*%d\n", pads[1 + int(rand() * 10)], n
            frames -= n
        }
    }'
}

# run_state SEED PADS FRAMES: "FRAMES_PLAYED LIVES" at the end of the run.
run_state() {
    "$SIM" --seed "$1" --input "$2" --frames "$3" |
        awk '/^frame / { f = $2 } /^player / { l = $4 } END { print f, l }'
}

# grow_base SEED: SCRATCH/SEED.pads, a pad script that keeps the craft alive
# as long as a greedy search can, and SCRATCH/SEED.frames, how long.
grow_base() {
    local seed=$1 pads=$SCRATCH/$1.pads frames=0 lives=5 try best best_lives played left
    : >"$pads"
    while ((frames < FRAMES && lives > 0)); do
        best="" best_lives=-1
        for try in 1 2 3 4 5 6 7 8 9 10 11 12; do
            random_pads "$((seed * 100003 + frames * 13 + try))" "$CHUNK" >"$pads.$try"
            cat "$pads" "$pads.$try" >"$pads.candidate"
            read -r played left < <(run_state "$seed" "$pads.candidate" "$((frames + CHUNK))")
            # The run ended inside the chunk (the last life lost, or the boss
            # destroyed): kept only if nothing better turns up.
            ((played == frames + CHUNK)) || left=0
            if ((left > best_lives)); then
                best=$try best_lives=$left
            fi
            ((left < lives)) || break
        done
        cat "$pads.$best" >>"$pads"
        frames=$((frames + CHUNK)) lives=$best_lives
    done
    echo "$frames" >"$SCRATCH/$seed.frames"
    echo "seed $seed: the base run lasts $frames frames" >&2
}
export -f random_pads run_state grow_base

mkdir -p "$OUT"
# Found rather than globbed: a corpus of 100,000 runs is too long a list of
# arguments for one command.
find "$OUT" -maxdepth 1 -name '*.replay' -delete
rm -f "$OUT/list.txt"
seeds=()
for ((base = 1; base <= CANDIDATE_SEEDS; ++base)); do
    seeds+=($((base * 7919)))
done
printf '%s\n' "${seeds[@]}" | xargs -P "$(nproc)" -I{} bash -c 'grow_base {}'
long=()
for seed in "${seeds[@]}"; do
    (($(cat "$SCRATCH/$seed.frames") < LONG_ENOUGH)) || long+=("$seed")
done
((${#long[@]} > 0)) || long=("${seeds[@]}")
seeds=("${long[@]}")
VARIANTS=$(((COUNT + ${#seeds[@]} - 1) / ${#seeds[@]}))
made=0

# Each variant's pads, then every recording, as many at a time as there are
# cores, the seeds taken in turn.
for ((variant = 0; variant < VARIANTS; ++variant)); do
    for seed in "${seeds[@]}"; do
        ((made++ < COUNT)) || break 2
        keep=$(($(cat "$SCRATCH/$seed.frames") - TAIL))
        {
            # Frame by frame; at frames `a` and `b` the craft goes aside
            # (left, or right where the base goes left) and in the next
            # frame the other way, its fire as the base's.
            awk -v keep="$keep" -v a="$((100 + variant % 300))" \
                -v b="$((400 + variant / 300 % 300))" '
                function sideways(pad) { return pad % 8 - pad % 2 }
                {
                    split($1, p, "*")
                    for (k = 0; k < p[2] && frame < keep; ++k) {
                        pad = p[1]
                        if (frame == a || frame == b) {
                            aside = sideways(pad) == 2 ? 4 : 2
                            pad = pad - sideways(pad) + aside
                        } else if (frame == a + 1 || frame == b + 1) {
                            pad = pad - sideways(pad) + 6 - aside
                        }
                        print pad
                        ++frame
                    }
                }' "$SCRATCH/$seed.pads"
            random_pads "$((seed * 1000 + variant))" "$((FRAMES - keep))"
        } >"$SCRATCH/$seed-$variant.pads"
        echo "$seed $SCRATCH/$seed-$variant.pads $OUT/$seed-$variant.replay"
    done
done >"$SCRATCH/recordings"
xargs -P "$(nproc)" -n 3 sh -c '"$SIM" --seed "$1" --input "$2" --frames "$FRAMES" --record "$3" >/dev/null' _ \
    <"$SCRATCH/recordings"

# Two variants that die before they part are the same run: one is kept.
(cd "$OUT" && find . -maxdepth 1 -name '*.replay' | sort | xargs md5sum | sort -k1,1 -s |
    awk 'seen[$1]++ { print $2 }' | xargs -r rm)
# The list in the order of the recordings: any first part of it holds every seed.
awk '{ print $3 }' "$SCRATCH/recordings" | while read -r file; do
    [ ! -f "$file" ] || echo "$file"
done >"$OUT/list.txt"
echo 2 >"$OUT/corpus-version"
echo "$(wc -l <"$OUT/list.txt") distinct runs of $(xargs grep -h '^frames ' <"$OUT/list.txt" |
    awk '{ s += $2 } END { printf "%d", s / NR }') frames on average in $OUT" >&2
