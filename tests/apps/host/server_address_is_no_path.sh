#!/bin/sh
# A server address with a password and its scheme in capitals: the host fails with a
# message that does not show the password, and creates nothing named after the address.
set -u
host=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
if QT_QPA_PLATFORM=offscreen "$host" --database 'PostgreSQL://operador:Sec%ret2024@127.0.0.1:1/plant' >"$dir/out" 2>&1; then
    echo "the host opened an address nothing listens on"
    exit 1
fi
cat "$dir/out"
grep -q 'ORA-' "$dir/out" || { echo "no database message"; exit 1; }
if grep -q 'ret2024' "$dir/out"; then echo "the password was shown"; exit 1; fi
if [ -n "$(ls -A | grep -vx out)" ]; then echo "created:"; ls -A; exit 1; fi
