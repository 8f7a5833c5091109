#!/usr/bin/env bash
# `make install` and `make uninstall` as a user runs them, in a clean copy of the source
# tree (its files as git lists them, no build folders): the install builds all it installs,
# into a prefix whose name has a space, beside files and folders that were there before,
# and leaves the development build folder as it was; the installed grox runs from another
# folder with its own module, and its guide and man page name what is installed;
# `make uninstall` leaves the prefix exactly as it was.
# Usage: check_install.sh SOURCE_DIR (exits 77, skipped, outside a git checkout)
set -euo pipefail
source_dir=$1
fail() { echo "FAILED: $*"; exit 1; }
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "skipped: $source_dir is not a git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree=$work/tree
mkdir "$tree"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"

# The prefix holds things of its own: a file, and folders the install uses (empty, as
# Debian ships /usr/local/bin), which uninstalling must keep.
prefix="$work/with space/prefix"
mkdir -p "$prefix/bin" "$prefix/share/man" "$prefix/share/doc"
echo "not GroxMath's" >"$prefix/share/doc/notes.txt"
snapshot() { (cd "$work/with space" && find . -printf '%y %p %s\n' | sort); }
before=$(snapshot)

# The inner make runs on its own, not as part of whatever make started this test.
run_make() { env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$tree" --no-print-directory JOBS="${JOBS:-4}" "$@"; }
# A configured development build, as `make run` leaves it: installing must not touch it.
run_make configure >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "make configure failed"; }
cache_before=$(cat "$tree/build/CMakeCache.txt")

run_make install PREFIX="$prefix" >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log"; fail "make install failed in a clean tree"; }
[[ $(cat "$tree/build/CMakeCache.txt") == "$cache_before" ]] || fail "make install reconfigured the development build folder"

cd /
sum=$("$prefix/bin/grox" -e 'grox_Add(1,2)') || fail "installed grox exits $?"
[[ $sum == 3 ]] || fail "installed grox printed '$sum', not 3"
loaded=$(LD_DEBUG=files "$prefix/bin/grox" -e 1 2>&1 | sed -n 's/^.*file=\(.*libgroxmath\.so\) .*dynamically loaded.*$/\1/p')
[[ $loaded == "$prefix/lib/groxmath/libgroxmath.so" ]] || fail "installed grox loaded '$loaded'"
docs=$prefix/share/doc/groxmath
for doc in README.md guide.md LICENSE; do
    [[ -f $docs/$doc ]] || fail "no $doc in $docs"
done
[[ ! -e $docs/examples/expected ]] || fail "examples/expected installed"
for script in "$tree"/examples/*.grox; do
    [[ -f $docs/examples/$(basename "$script") ]] || fail "examples/$(basename "$script") not installed"
done
invoice=$("$prefix/bin/grox" "$docs/examples/invoice.grox")
[[ $invoice == "$(cat "$tree/examples/expected/invoice.out")" ]] || fail "installed invoice.grox prints otherwise"

# The guide names the licence file that is installed beside it.
grep -qw 'LICENSE' "$docs/guide.md" || fail "the installed guide does not name LICENSE"
! grep -q 'LICENSE\.txt beside' "$docs/guide.md" || fail "the installed guide says LICENSE.txt is beside it"
# The man page, as man shows it, sends the reader to the guide and the examples installed here.
page=$prefix/share/man/man1/grox.1.gz
[[ -f $page ]] || fail "no man page $page"
shown=$(MANWIDTH=1000 man -l "$page" 2>/dev/null)
for path in "$docs/guide.md" "$docs/examples/errors.grox"; do
    grep -qF -- "$path" <<<"$shown" || fail "the man page does not name $path"
done

run_make uninstall PREFIX="$prefix" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "make uninstall failed"; }
after=$(snapshot)
[[ $after == "$before" ]] || { diff <(echo "$before") <(echo "$after") || true; fail "make uninstall left the prefix otherwise than it was"; }
! run_make uninstall PREFIX="$prefix" >"$work/uninstall.log" 2>&1 || fail "a second make uninstall reports success"
grep -q 'nothing is recorded as installed' "$work/uninstall.log" || { cat "$work/uninstall.log"; fail "a second make uninstall does not say why it fails"; }
echo "ok: make install and make uninstall in a clean tree, into $prefix"
