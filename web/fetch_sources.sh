#!/usr/bin/env bash
# Fetches and unpacks the Debian source packages the browser build compiles
# to WebAssembly:
#   web/fetch_sources.sh DEST PACKAGE...
# The source entries are derived from the machine's own apt sources (every
# "deb" entry gives a "deb-src" one) into a private apt configuration under
# DEST, so no archive address is written into the project and the machine's
# apt configuration is never changed.
set -euo pipefail

dest=$(mkdir -p "${1:?usage: fetch_sources.sh DEST PACKAGE...}" && cd "$1" && pwd)
shift
apt_dir=$dest/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"

# One-line sources: "deb [options] URI suite components" -> "deb-src ...".
{
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
} | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' >"$apt_dir/sources.list"

# deb822 sources: "Types: deb" -> "Types: deb-src", entries without it dropped.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
         }' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
done

apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${apt_options[@]}" update -qq

mkdir -p "$dest/src"
cd "$dest/src"
for package in "$@"; do
    # Unpacked once; a later run finds it in place.
    if ! compgen -G "$package-[0-9]*/" >/dev/null; then
        apt-get "${apt_options[@]}" source -qq --only-source "$package"
    fi
done
