#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the layout, the validators' verdicts
# and that the installed command runs. Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /opt/orvedale-test >/dev/null
root=$stage/opt/orvedale-test
failed=0
fail() { echo "FAIL: $*"; failed=1; }

expected=(
  lib/orvedale/Lumivar lib/orvedale/Tollak lib/orvedale/ding.wav lib/orvedale/plugins/orvedale-engine.so
  lib/orvedale/plugins/orvedale-window.so
  bin/lumivar
  share/applications/example.orvedale.Lumivar.desktop
  share/metainfo/example.orvedale.Lumivar.metainfo.xml
  share/icons/hicolor/scalable/apps/example.orvedale.Lumivar.svg
  share/man/man1/lumivar.1.gz
  share/doc/orvedale/copyright share/doc/orvedale/changelog.Debian.gz
  share/lintian/overrides/orvedale
)
for size in 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/example.orvedale.Lumivar.png")
done
for file in "${expected[@]}"; do
  [ -e "$root/$file" ] || fail "missing $file"
done
# Nothing else: every installed file is one of the expected ones. (No pipe into grep -q here:
# under pipefail its early exit can fail the writer with SIGPIPE.)
is_expected() {
  local known
  for known in "${expected[@]}"; do [ "$known" = "$1" ] && return 0; done
  return 1
}
while IFS= read -r file; do
  is_expected "$file" || fail "unexpected $file"
done < <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||')

[ "$(readlink "$root/bin/lumivar")" = ../lib/orvedale/Lumivar ] || fail "bin/lumivar is no relative link"
for size in 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/example.orvedale.Lumivar.png
  actual=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [ "$actual" = "${size}x${size}" ] || fail "$png is $actual"
done

desktop-file-validate "$root/share/applications/example.orvedale.Lumivar.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/example.orvedale.Lumivar.metainfo.xml" || fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/lumivar.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"

# The installed command, through its link, finds itself and prints its version.
version=$("$root/bin/lumivar" --version) || fail "lumivar --version"
[[ "$version" =~ ^Lumivar\ 2\.1\.[0-9]+$ ]] || fail "lumivar --version printed '$version'"

[ $failed -eq 0 ] && echo "installed layout, desktop entry, AppStream data and man page are good"
exit $failed
