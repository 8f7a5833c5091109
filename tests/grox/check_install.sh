#!/usr/bin/env bash
# Installs the build under a fresh prefix, then runs the installed grox from another
# directory: it must find its module and run the installed examples as the build's grox
# does; the licence, the user's guide and the man page go beside them.
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1
build_dir=$2
source_dir=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null
fail() { echo "FAILED: $*"; exit 1; }
cd /
sum=$("$prefix/bin/grox" -e 'grox_Add(1,2)') || fail "installed grox exits $?"
[[ $sum == 3 ]] || fail "installed grox printed '$sum', not 3"
docs=$(find "$prefix/share/doc" -mindepth 1 -maxdepth 1 -type d)
for doc in README.md guide.md LICENSE; do
    [[ -f $docs/$doc ]] || fail "no $doc under $prefix/share/doc"
done
[[ -f $prefix/share/man/man1/grox.1.gz ]] || fail "no man page grox.1.gz under $prefix/share/man/man1"
[[ ! -e $docs/examples/expected ]] || fail "examples/expected installed"
for script in "$source_dir"/examples/*.grox; do
    name=$(basename "$script" .grox)
    [[ -f $docs/examples/$name.grox ]] || fail "examples/$name.grox not installed"
done
invoice=$("$prefix/bin/grox" "$docs/examples/invoice.grox")
[[ $invoice == "$(cat "$source_dir/examples/expected/invoice.out")" ]] || fail "installed invoice.grox prints otherwise"
echo "ok: installed under $prefix, run from /"
