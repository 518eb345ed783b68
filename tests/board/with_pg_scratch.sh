#!/usr/bin/env bash
# Runs a command with ZEKU_TEST_POSTGRES set to a scratch PostgreSQL made for
# it (pg_scratch.sh), removed afterwards whatever the command did:
#   with_pg_scratch.sh COMMAND...
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SCRATCH=$(mktemp -d)
trap 'bash "$HERE/pg_scratch.sh" stop "$SCRATCH/pg"; rm -rf "$SCRATCH"' EXIT
ZEKU_TEST_POSTGRES=$(bash "$HERE/pg_scratch.sh" start "$SCRATCH/pg" | tail -n 1)
export ZEKU_TEST_POSTGRES
"$@"
