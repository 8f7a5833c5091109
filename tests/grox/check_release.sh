#!/usr/bin/env bash
# Unpacks the Windows release zip and checks it: its files, a groxmath.dll without debug
# sections that links its debug file, and grox.exe running an example from the unpacked
# folder. Usage: check_release.sh ZIP CMAKE OBJDUMP SOURCE_DIR [RUNNER]
set -euo pipefail
zip=$1
cmake=$2
objdump=$3
source_dir=$4
runner=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
cd "$work"
"$cmake" -E tar xf "$zip"
release=$work/$(basename "$zip" .zip)
for file in grox.exe groxmath.dll README.md; do
    [[ -f $release/$file ]] || fail "$file missing from the zip"
done
for script in "$source_dir"/examples/*.grox; do
    [[ -f $release/examples/$(basename "$script") ]] || fail "examples/$(basename "$script") missing from the zip"
done
sections=$("$objdump" -h "$release/groxmath.dll")
! grep -q '\.debug_' <<<"$sections" || fail "groxmath.dll carries debug sections"
grep -q '\.gnu_debuglink' <<<"$sections" || fail "groxmath.dll does not link its debug file"
[[ -f $(dirname "$zip")/groxmath.dll.debug ]] || fail "no groxmath.dll.debug beside the zip"
cd "$release"
out=$($runner ./grox.exe examples/invoice.grox | tr -d '\r')
[[ $out == "$(cat "$source_dir/examples/expected/invoice.out")" ]] || fail "grox.exe from the zip prints otherwise: $out"
echo "ok: $(basename "$zip")"
