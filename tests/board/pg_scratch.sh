#!/usr/bin/env bash
# A PostgreSQL 15 of its own for one test, on a unix socket in a scratch
# folder, and nothing kept:
#   pg_scratch.sh start DIR   prints the connection URL once the server answers
#   pg_scratch.sh stop DIR    stops it and removes DIR
# As root the server runs as "postgres" (or "nobody"): PostgreSQL refuses to
# run as root. The cluster then lies under /tmp, where that user can reach it
# and the socket's path stays short.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
ACTION=${1:-}
DIR=${2:-}
if [ -z "$DIR" ] || { [ "$ACTION" != start ] && [ "$ACTION" != stop ]; }; then
    echo "usage: pg_scratch.sh start|stop DIR" >&2
    exit 2
fi

if [ "$(id -u)" -eq 0 ]; then
    SERVER_USER=postgres
    id -u "$SERVER_USER" >/dev/null 2>&1 || SERVER_USER=nobody
    as_server() { runuser -u "$SERVER_USER" -- "$@"; }
else
    SERVER_USER=$(id -un)
    as_server() { "$@"; }
fi

case $ACTION in
start)
    mkdir -p "$DIR"
    cluster=$(mktemp -d /tmp/zeku-pg.XXXXXX)
    ln -sfn "$cluster" "$DIR/cluster"
    [ "$SERVER_USER" = "$(id -un)" ] || chown "$SERVER_USER" "$cluster"
    as_server "$PG_BIN/initdb" --pgdata="$cluster/data" --username=zeku --auth=trust \
        --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$cluster/initdb.log" 2>&1 || {
        tail -n 20 "$cluster/initdb.log" >&2
        exit 1
    }
    # The socket only: nothing listens on a port. pg_ctl --wait returns once
    # the server accepts connections.
    as_server "$PG_BIN/pg_ctl" --pgdata="$cluster/data" --log="$cluster/server.log" --wait \
        --timeout=60 -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c fsync=off" \
        start >/dev/null || {
        tail -n 20 "$cluster/server.log" >&2
        exit 1
    }
    as_server "$PG_BIN/createdb" --host="$cluster" --username=zeku zeku
    echo "postgresql://zeku@/zeku?host=$cluster" | tee "$DIR/url"
    ;;
stop)
    if cluster=$(readlink "$DIR/cluster" 2>/dev/null); then
        as_server "$PG_BIN/pg_ctl" --pgdata="$cluster/data" --mode=fast --wait stop \
            >/dev/null 2>&1 || true
        rm -rf "$cluster"
    fi
    rm -rf "$DIR"
    ;;
esac
