#!/usr/bin/env bash
# Builds the Linux packages from the build's install rules with cpack and checks each: the
# tarball unpacked and the Debian package extracted into scratch folders, their file lists
# exactly what a user is promised, the programs stripped, and grox run from each, from
# another folder; the Debian package's control fields and lintian's verdict (no errors).
# With GROX_TEST_DPKG_INSTALL=1 (as root, on a machine of its own such as CI's) the
# package is also installed with dpkg -i, run from the system, and removed again.
# Usage: check_packages.sh CPACK CPACK_CONFIG SOURCE_DIR VERSION
set -euo pipefail
cpack=$1
config=$2
source_dir=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

"$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
tarball=$work/out/GroxMath-$version-linux-$(uname -m).tar.gz
deb=$work/out/groxmath_${version}_$(dpkg --print-architecture).deb
[[ -f $tarball ]] || fail "no $(basename "$tarball"); cpack made: $(ls "$work/out")"
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

# The files under a prefix, with the module's folder (lib/groxmath, or Debian's
# lib/<triplet>/groxmath) written as LIBDIR.
listing() {
    (cd "$1" && find . -type f | sed 's|^\./||; s|^lib/\(.*/\)\{0,1\}groxmath/|LIBDIR/|' | sort)
}
expected_files() {
    {
        printf '%s\n' bin/grox LIBDIR/libgroxmath.so share/man/man1/grox.1.gz \
            share/doc/groxmath/LICENSE share/doc/groxmath/guide.md share/doc/groxmath/README.md "$@"
        for script in "$source_dir"/examples/*.grox; do
            echo "share/doc/groxmath/examples/$(basename "$script")"
        done
    } | sort
}
# grox from a prefix, run from /: it must find its module and run an installed example.
check_runs() {
    local prefix=$1 what=$2 sum invoice
    sum=$(cd / && "$prefix/bin/grox" -e 'grox_Add(1, 2)') || fail "grox from the $what exits $?"
    [[ $sum == 3 ]] || fail "grox from the $what printed '$sum', not 3"
    invoice=$(cd / && "$prefix/bin/grox" "$prefix/share/doc/groxmath/examples/invoice.grox")
    [[ $invoice == "$(cat "$source_dir/examples/expected/invoice.out")" ]] ||
        fail "invoice.grox from the $what prints otherwise"
    for program in "$prefix/bin/grox" "$prefix"/lib/*groxmath/libgroxmath.so "$prefix"/lib/*/groxmath/libgroxmath.so; do
        [[ -f $program ]] || continue
        ! readelf -S "$program" | grep -q '\.debug_' || fail "$program in the $what is not stripped"
    done
}

mkdir "$work/tarball"
tar -xzf "$tarball" -C "$work/tarball"
tar_root=$work/tarball/$(basename "$tarball" .tar.gz)
[[ -d $tar_root ]] || fail "the tarball has no top folder $(basename "$tar_root")"
diff <(expected_files) <(listing "$tar_root") || fail "the tarball holds other files than these"
check_runs "$tar_root" tarball

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == groxmath ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Depends) == *libc6* ]] || fail "Depends names no libc6: $(field Depends)"
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
diff <(expected_files share/doc/groxmath/copyright share/doc/groxmath/changelog.gz) <(listing "$work/deb/usr") ||
    fail "the Debian package holds other files than these"
check_runs "$work/deb/usr" "Debian package"

command -v lintian >/dev/null || fail "lintian is not installed (apt-get install lintian)"
verdict=0
report=$(lintian --fail-on error "$deb" 2>&1) || verdict=$?
grep -v 'running with root privileges' <<<"$report" || true
((verdict == 0)) || fail "lintian reports errors"

if [[ ${GROX_TEST_DPKG_INSTALL:-} == 1 ]]; then
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    sum=$(cd / && grox -e 'grox_Add(1, 2)') || fail "the installed grox exits $?"
    dpkg --purge groxmath >/dev/null
    [[ $sum == 3 ]] || fail "the installed grox printed '$sum', not 3"
    echo "installed with dpkg -i, ran, removed"
fi
echo "ok: $(basename "$tarball") and $(basename "$deb") unpacked and run"
