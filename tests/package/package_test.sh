#!/usr/bin/env bash
# Usage: package_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 build=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

deb=$(BUILD_DIR=$build PACKAGE_DIR=$work/package "$source_dir/scripts/package")
[[ -f "$deb" ]] || fail "scripts/package made no package"
echo "Package: $deb, $(stat -c %s "$deb") bytes"
root=$work/root
dpkg -x "$deb" "$root"
echo "Installed files: $(find "$root" -type f | wc -l)"
pkglib=$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/prelabel

# The shared libraries carry their version; nothing Debian ships is inside.
for lib in prelabel platform_core platform_db prelabel-hostdb; do
  soname=$(objdump -p "$pkglib/lib$lib.so.1" | awk '$1 == "SONAME" {print $2}')
  [[ $soname == "lib$lib.so.1" ]] || fail "lib$lib.so.1 has the SONAME '$soname'"
done
if dpkg-deb -c "$deb" | grep -E 'libQt6|libsqlite3|libpq\.|libcups|libzint'; then
  fail "the package carries a library that Debian ships"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6core6 libqt6widgets6 libqt6printsupport6 libsqlite3-0 libpq5 libcups2 libzint; do
  [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

# Nothing points back into the build (a run path, the host's default module).
if grep -rl "$build" "$root"; then fail "the files above name the build folder $build"; fi
# The programs find their libraries where the package put them.
"$root/usr/bin/prelabel-host" --help | grep -q -- '--non-modal' || fail "prelabel-host does not run"
"$root/usr/bin/prelabel-printer" --help | grep -q -- '--port' || fail "prelabel-printer does not run"

# A host application's maker: the header and pkg-config alone, nothing of the source tree.
export PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$(dirname "$pkglib")/pkgconfig
read -r -a flags <<<"$(pkg-config --cflags --libs prelabel)"
echo '#include <prelabel.h>' | cc -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only -x c - "${flags[@]}"
echo '#include <prelabel.h>' | c++ -std=c++11 -pedantic -Wall -Wextra -Werror -fsyntax-only -x c++ - "${flags[@]}"
cc -std=c99 -Wall -Wextra -Werror -o "$work/host" "$root/usr/share/doc/prelabel/examples/host.c" "${flags[@]}"
module=$(realpath -s -e "$(pkg-config --variable=module prelabel)")
[[ $module == "$pkglib/libprelabel.so.1" ]] || fail "pkg-config names the module '$module'"

# The example host on a new demo database, the window non-modal; the loader's log shows
# where every library of the package came from.
status=0
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/loader "$work/host" "$module" "$work/demo.db" 0 >"$work/host.out" 2>"$work/host.err" || status=$?
cat "$work/host.out" "$work/host.err"
[[ $status == 0 ]] || fail "the example host ended with status $status"
grep -qx 'The module has ended and is unloaded.' "$work/host.out" || fail "the example host did not end the module"
inits=$(cat "$work"/loader.* | grep -oE 'calling init: [^ ]*(libprelabel|libplatform_)[^ ]*' | sed 's/^calling init: //' | sort -u)
[[ $(wc -l <<<"$inits") == 4 ]] || fail "expected the package's four libraries to start, the loader says: $inits"
while read -r path; do
  [[ $(realpath -s "$path") == "$pkglib/"* ]] || fail "loaded $path from outside the package"
done <<<"$inits"
# Unmapped at dlclose, not merely ended with the process.
grep -q "file=$pkglib/libprelabel.so.1 \[0\];  destroying link map" "$work"/loader.* || fail "the module was not unloaded"

# Debian's checks: no errors; warnings are listed.
lintian --fail-on error --display-level '>=warning' "$deb" | tee "$work/lintian.txt"
echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"
