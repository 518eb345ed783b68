#!/usr/bin/env bash
# A private PostgreSQL 15 for one test or benchmark, started and stopped by
# the test itself:
#   pg_scratch.sh start DIR   prints the connection URL once it answers
#   pg_scratch.sh stop DIR    stops it and removes DIR
# It listens on a unix socket only, trusts whoever reaches that socket, and
# keeps nothing: a cluster made for one run, without fsync (a test's data
# need not outlive a crash of the machine). PG_SCRATCH_DURABLE=1 keeps fsync,
# as a real server has it, for benchmarks.
#
# Run as root (as CI runs), the server runs as the unprivileged user
# "postgres" (or "nobody" where it does not exist): PostgreSQL refuses to run
# as root. Its cluster then lives in a folder of its own under /tmp, which any
# user can reach whatever folders lie above DIR, and whose socket path stays
# within the 107 bytes a unix socket allows; DIR holds a link to it.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
ACTION=${1:-}
DIR=${2:-}
if [ -z "$DIR" ] || { [ "$ACTION" != start ] && [ "$ACTION" != stop ]; }; then
    echo "usage: pg_scratch.sh start|stop DIR" >&2
    exit 2
fi

# as_server COMMAND...: runs the command as the user the server runs as.
if [ "$(id -u)" -eq 0 ]; then
    SERVER_USER=postgres
    id -u "$SERVER_USER" >/dev/null 2>&1 || SERVER_USER=nobody
    as_server() { runuser -u "$SERVER_USER" -- "$@"; }
else
    SERVER_USER=$(id -un)
    as_server() { "$@"; }
fi

start() {
    [ -x "$PG_BIN/initdb" ] || {
        echo "pg_scratch.sh: no PostgreSQL 15 in $PG_BIN (Debian's postgresql-15)" >&2
        exit 1
    }
    if [ -e "$DIR/cluster" ]; then
        echo "pg_scratch.sh: $DIR already holds a cluster; stop it first" >&2
        exit 1
    fi
    mkdir -p "$DIR"
    local cluster
    cluster=$(mktemp -d /tmp/zeku-pg.XXXXXX)
    ln -s "$cluster" "$DIR/cluster"
    [ "$SERVER_USER" = "$(id -un)" ] || chown "$SERVER_USER" "$cluster"
    trap 'stop_cluster; exit 1' ERR

    as_server "$PG_BIN/initdb" --pgdata="$cluster/data" --username=zeku --auth=trust \
        --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$cluster/initdb.log" 2>&1 || {
        tail -n 20 "$cluster/initdb.log" >&2
        false
    }
    # Sockets only, in the cluster's own folder: nothing listens on a port.
    local options="-c listen_addresses='' -c unix_socket_directories='$cluster'"
    [ "${PG_SCRATCH_DURABLE:-}" = 1 ] || options+=" -c fsync=off"
    as_server "$PG_BIN/pg_ctl" --pgdata="$cluster/data" --log="$cluster/server.log" --wait \
        --timeout=60 -o "$options" start >/dev/null || {
        tail -n 20 "$cluster/server.log" >&2
        false
    }
    local tries=0
    until "$PG_BIN/pg_isready" --quiet --host="$cluster" --username=zeku; do
        ((++tries < 300)) || {
            echo "pg_scratch.sh: the server does not answer within 30 s (see $cluster/server.log)" >&2
            false
        }
        sleep 0.1
    done
    as_server "$PG_BIN/createdb" --host="$cluster" --username=zeku zeku
    trap - ERR
    echo "postgresql://zeku@/zeku?host=$cluster" | tee "$DIR/url"
}

# Stops the server of DIR's cluster, if one runs, and removes both folders.
stop_cluster() {
    local cluster
    cluster=$(readlink "$DIR/cluster" 2>/dev/null) || {
        rm -rf "$DIR"
        return 0
    }
    if [ -f "$cluster/data/postmaster.pid" ]; then
        as_server "$PG_BIN/pg_ctl" --pgdata="$cluster/data" --mode=fast --wait --timeout=60 \
            stop >/dev/null || true
    fi
    rm -rf "$cluster" "$DIR"
}

case $ACTION in
start) start ;;
stop) stop_cluster ;;
esac
