#!/bin/sh
# Runs a test program with PRELABEL_FULL_DISK naming a folder on a 4 MiB file system
# mounted for it alone, in a private mount namespace. Where no namespace can be made (not
# root), the program runs without it and its full-disk cases skip.
set -u
if [ -z "${PRELABEL_FULL_DISK_INSIDE:-}" ]; then
    if unshare -m true 2>/dev/null; then
        PRELABEL_FULL_DISK_INSIDE=1 exec unshare -m sh "$0" "$@"
    fi
    exec "$@"
fi
dir=$(mktemp -d) || exit 1
mount -t tmpfs -o size=4m tmpfs "$dir" || exit 1
PRELABEL_FULL_DISK="$dir" "$@"
status=$?
umount "$dir"
rmdir "$dir"
exit $status
