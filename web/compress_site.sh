#!/usr/bin/env bash
# Writes each file given, compressed, beside it: FILE.br (Brotli at its
# strongest) and FILE.gz (zopfli: gzip's format, 4 % smaller than gzip -9
# makes it), for a server that sends what the browser accepts without
# compressing at every request. The same file always gives the same bytes:
# neither keeps a name or a time. The files are compressed side by side.
#   web/compress_site.sh FILE...
set -euo pipefail

compress() {
    brotli --force --best --output="$1.br" "$1"
    zopfli --gzip -c "$1" >"$1.gz.part"
    mv "$1.gz.part" "$1.gz"
}

pids=()
for file in "$@"; do
    compress "$file" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done
