#!/usr/bin/env bash
# Runs a command with ZEKU_TEST_POSTGRES_URL naming a scratch PostgreSQL,
# started for it and stopped after:  with_scratch_postgres.sh COMMAND...
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DIR=$(mktemp -d)
trap 'bash "$HERE/pg_scratch.sh" stop "$DIR"' EXIT
ZEKU_TEST_POSTGRES_URL=$(bash "$HERE/pg_scratch.sh" start "$DIR" | tail -n 1) || exit 1
export ZEKU_TEST_POSTGRES_URL
"$@"
