#!/usr/bin/env bash
# Makes the Debian package from build/ and checks its name, dependencies and main files.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f orvedale_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
release=$(sed -n 's/^set(ORVEDALE_PACKAGE_RELEASE \([0-9]*\))$/\1/p' ../packaging/CMakeLists.txt)
deb=orvedale_${version}-${release}_amd64.deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; ls ./*.deb; exit 1; }
depends=$(dpkg-deb --field "$deb" Depends)
failed=0
for need in gstreamer1.0-plugins-good xdg-utils fonts-liberation2 qt6-wayland libqt6sql6-sqlite libqt6webenginecore6 \
            libqt6webenginewidgets6 libqt6widgets6 libcurl4 libgstreamer1.0-0; do
  grep -qE "(^|, )$need( |,|$)" <<<"$depends" || { echo "FAIL: $deb does not depend on $need"; failed=1; }
done
contents=$(dpkg-deb --contents "$deb")
for file in './usr/bin/lumivar -> ../lib/orvedale/Lumivar' ./usr/lib/orvedale/Tollak \
            ./usr/lib/orvedale/plugins/orvedale-engine.so ./usr/lib/orvedale/plugins/orvedale-window.so \
            ./usr/lib/orvedale/ding.wav ./usr/share/applications/example.orvedale.Lumivar.desktop \
            ./usr/share/doc/orvedale/copyright ./usr/share/doc/orvedale/changelog.Debian.gz \
            ./usr/share/man/man1/lumivar.1.gz; do
  grep -qF "$file" <<<"$contents" || { echo "FAIL: $deb lacks $file"; failed=1; }
done
# Debian's own checks: no error and no warning; the informational tags are listed.
if ! lintian --fail-on error,warning --display-info \
    "$deb"; then
  echo "FAIL: lintian reports errors or warnings on $deb"
  failed=1
fi
[ $failed -eq 0 ] && echo "build/$deb: Depends: $depends"
exit $failed
