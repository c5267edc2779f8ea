#!/usr/bin/env bash
# CPack makes the Debian package from the build folder; its control fields and its contents are
# checked with dpkg-deb (nothing is installed).
# Usage: package_check.sh BUILD_DIR   (exit 77 = skipped: cpack or dpkg-deb missing)
set -u
build=$1
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/tobrelle_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no tobrelle_*.deb in $(ls "$work")"

[ "$(dpkg-deb -f "$deb" Package)" = tobrelle ] || fail "wrong package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsdl2-mixer fonts-nanum libc6; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$depends" != *jamotype* ]] || fail "the text library ships inside, it is no dependency: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/mirelon ./usr/bin/mirelon-tool ./usr/lib/libjamotype.so ./usr/include/Jamotype.h \
    ./usr/share/tobrelle/Stage1.Map ./usr/share/tobrelle/Stage5.Map ./usr/share/tobrelle/AutoSol.Txt \
    ./usr/share/tobrelle/HerMap1.Mid ./usr/share/tobrelle/Push.Wav ./usr/share/tobrelle/Title.PCX \
    ./usr/share/tobrelle/sets/Terraces.mdf ./usr/share/tobrelle/sets/Cliffs.Txt \
    ./usr/share/tobrelle/sets/Shores.mdf ./usr/share/tobrelle/sets/Drops.Txt \
    ./usr/share/applications/org.tobrelle.Tobrelle.desktop \
    ./usr/share/metainfo/org.tobrelle.Tobrelle.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/org.tobrelle.Tobrelle.png \
    ./usr/share/icons/hicolor/256x256/apps/org.tobrelle.Tobrelle.png; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing of the tests, the benchmarks or the generators goes into the package.
unexpected=$(grep -E '^\./usr/bin/.' <<<"$contents" | grep -vxE '\./usr/bin/(mirelon|mirelon-tool)')
[ -z "$unexpected" ] || fail "unexpected programs in the package: $unexpected"

# The programs find the text library beside them, not in the build folder.
dpkg-deb -x "$deb" "$work/root"
runpath=$(readelf -d "$work/root/usr/bin/mirelon" | grep -E 'RUNPATH|RPATH')
[[ "$runpath" == *'[$ORIGIN/../lib]'* ]] || fail "mirelon's library path is not \$ORIGIN/../lib: $runpath"
echo "package: $(basename "$deb"), Depends: $depends"
