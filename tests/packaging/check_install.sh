#!/usr/bin/env bash
# Installs the build into a staging folder, checks that every file a desktop needs
# is there and valid, then builds the Debian package and checks what it holds.
# Usage: check_install.sh BUILD_DIR CMAKE CPACK
set -euo pipefail
build="$1" cmake="$2" cpack="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >/dev/null
root="$work/stage/usr"
id=org.tarnwick.Pelmora
expected=(
  bin/pelmora
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man1/pelmora.1
  share/icons/hicolor/scalable/apps/$id.svg
  share/doc/pelmora/LICENSE
  share/pelmora/translations/pelmora_it.qm
)
for size in 16 32 48 64 128 256; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "not installed: $file"
done
[ -x "$root/bin/pelmora" ] || fail "bin/pelmora is not executable"
"$root/bin/pelmora" --version | grep -qx "Pelmora [0-9.]*" || fail "the installed program has no version"

grep -qx "Exec=pelmora --user-data" "$root/share/applications/$id.desktop" || fail "desktop entry Exec"
grep -q "<release version=\"$("$root/bin/pelmora" --version | cut -d' ' -f2)\"" \
  "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not the program's version"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: skipped"
fi
if command -v man >/dev/null; then
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/pelmora.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
fi

# The package, made from the same install rules.
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-dev not installed: package not built"
  exit 0
fi
(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=("$work"/package/pelmora_*_amd64.deb)
[ -f "${deb[0]}" ] || fail "no pelmora_<version>_amd64.deb made"
echo "Package: $(basename "${deb[0]}")"
dpkg-deb --info "${deb[0]}" control
contents="$(dpkg-deb --contents "${deb[0]}")"
echo "$contents"
for file in "${expected[@]}"; do
  grep -q " \./usr/$file\$" <<<"$contents" || fail "not in the package: $file"
done
depends="$(dpkg-deb --field "${deb[0]}" Depends)"
for dependency in xdg-utils libqt6widgets6 libc6; do
  grep -q "$dependency" <<<"$depends" || fail "package does not depend on $dependency: $depends"
done
echo "OK"
