#!/bin/bash
# A private CUPS daemon for tests: its own configuration, state and logs in DIR,
# reachable only through the Unix socket DIR/cups.sock.
#
#   cupsd_fixture.sh start DIR [--default QUEUE] [--reject QUEUE] QUEUE=DEVICE_URI...
#   cupsd_fixture.sh stop DIR
#
# Queues are raw (no driver): jobs reach their device untouched.
set -euo pipefail

CUPSD=/usr/sbin/cupsd

fail() {
    echo "cupsd_fixture: $*" >&2
    exit 1
}

stop_daemon() {
    local dir=$1 pid
    [[ -f $dir/cupsd.pid ]] || return 0
    pid=$(<"$dir/cupsd.pid")
    rm -f "$dir/cupsd.pid"
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

write_config() {
    local dir=$1
    cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/error_log
AccessLog $dir/access_log
PageLog $dir/page_log
Printcap $dir/printcap
User lp
Group lp
SystemGroup root
FileDevice Yes
EOF
}

wait_until_running() {
    local socket=$1 pid=$2
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 1
        if lpstat -h "$socket" -r 2>/dev/null | grep -q 'is running'; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_daemon() {
    local dir=$1
    shift
    [[ -x $CUPSD ]] || fail "$CUPSD is missing (install the cups-daemon package)"
    command -v lpadmin >/dev/null || fail "lpadmin is missing (install the cups-client package)"

    stop_daemon "$dir"
    rm -rf "$dir"
    mkdir -p "$dir"/{spool,cache,state,tmp}
    # Backends run as lp and read the spooled jobs from this folder.
    setpriv --reuid=lp --regid=lp --clear-groups test -x "$dir" ||
        fail "user lp cannot enter $dir: put the build tree where others may enter"
    chgrp lp "$dir/tmp" && chmod 1770 "$dir/tmp"
    write_config "$dir"
    "$CUPSD" -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >/dev/null ||
        fail "configuration rejected: $("$CUPSD" -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" 2>&1)"

    local socket=$dir/cups.sock
    setsid "$CUPSD" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
        </dev/null >"$dir/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    if ! wait_until_running "$socket" "$(<"$dir/cupsd.pid")"; then
        cat "$dir/cupsd.out" "$dir/error_log" >&2 2>/dev/null || true
        stop_daemon "$dir"
        fail "the scheduler did not answer on $socket"
    fi

    local default="" rejecting=()
    while (($#)); do
        case $1 in
            --default) default=$2; shift 2 ;;
            --reject) rejecting+=("$2"); shift 2 ;;
            *=*) lpadmin -h "$socket" -p "${1%%=*}" -E -v "${1#*=}" ||
                     fail "cannot create queue ${1%%=*}"
                 shift ;;
            *) fail "unknown argument $1" ;;
        esac
    done
    [[ -z $default ]] || lpadmin -h "$socket" -d "$default" || fail "cannot make $default the default"
    for queue in "${rejecting[@]}"; do
        cupsreject -h "$socket" "$queue" || fail "cannot make $queue reject jobs"
    done
    lpstat -h "$socket" -v -d
}

case ${1:-} in
    start) [[ $# -ge 2 ]] || fail "usage: $0 start DIR [options] QUEUE=URI..."; start_daemon "${@:2}" ;;
    stop) [[ $# -eq 2 ]] || fail "usage: $0 stop DIR"; stop_daemon "$2" ;;
    *) fail "usage: $0 start|stop DIR ..." ;;
esac
