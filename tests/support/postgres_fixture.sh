#!/bin/bash
# A private PostgreSQL server for tests: its cluster, socket and log in DIR, reachable
# only through the Unix socket in DIR (no TCP), with the orafce extension in every
# database created from then on.
#
#   postgres_fixture.sh start DIR
#   postgres_fixture.sh stop DIR
#
# The server refuses to run as root; as root the cluster belongs to "nobody".
set -euo pipefail

fail() {
    echo "postgres_fixture: $*" >&2
    exit 1
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[[ -n $bindir ]] || fail "no PostgreSQL server installed (scripts/deps installs it)"

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

stop_server() {
    local dir=$1
    [[ -f $dir/data/postmaster.pid ]] || return 0
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
}

start_server() {
    local dir=$1
    stop_server "$dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    [[ $(id -u) -eq 0 ]] && chown nobody "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -A trust -U postgres --no-sync -E UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; fail "initdb failed"; }
    # Durability is not what the tests look at: fsync off keeps them quick.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-k $dir -c listen_addresses= -F -c max_connections=100" start >/dev/null \
        || { cat "$dir/server.log" >&2; fail "server did not start"; }
    as_owner "$bindir/psql" -h "$dir" -U postgres -qAt -v ON_ERROR_STOP=1 \
        -c "CREATE EXTENSION orafce" template1 >/dev/null || fail "orafce is missing"
    as_owner "$bindir/createdb" -h "$dir" -U postgres prelabel || fail "createdb failed"
}

case ${1:-} in
start) start_server "${2:?DIR}" ;;
stop) stop_server "${2:?DIR}" ;;
*) fail "usage: postgres_fixture.sh start|stop DIR" ;;
esac
