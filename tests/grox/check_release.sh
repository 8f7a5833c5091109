#!/usr/bin/env bash
# Builds the Windows release zip with cpack, as `make dist` does, unpacks it and checks it:
# its name and files, the guide and the licence with CRLF line ends, a groxmath.dll without
# debug sections that links its debug file, and grox.exe running from the unpacked folder.
# Usage: check_release.sh CPACK CPACK_CONFIG DEBUG_FILE CMAKE OBJDUMP SOURCE_DIR VERSION [RUNNER]
set -euo pipefail
cpack=$1
config=$2
debug_file=$3
cmake=$4
objdump=$5
source_dir=$6
version=$7
runner=${8:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

"$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
name=GroxMath-$version-windows-x64
[[ -f $work/out/$name.zip ]] || fail "no $name.zip; cpack made: $(ls "$work/out")"
mkdir "$work/unpacked"
(cd "$work/unpacked" && "$cmake" -E tar xf "$work/out/$name.zip")
release=$work/unpacked/$name

expected=$(printf '%s\n' grox.exe groxmath.dll README.txt LICENSE.txt \
    $(cd "$source_dir" && ls examples/*.grox) | sort)
diff <(echo "$expected") <(cd "$release" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the zip holds other files than these"
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$release/$text")
    crlf=$(grep -c $'\r$' "$release/$text")
    [[ $lines -gt 0 && $crlf == "$lines" ]] || fail "$text: $crlf of $lines lines end in CRLF"
done
head -n 1 "$release/README.txt" | grep -q "GroxMath $version" || fail "README.txt is not the user's guide for $version"

sections=$("$objdump" -h "$release/groxmath.dll")
! grep -q '\.debug_' <<<"$sections" || fail "groxmath.dll carries debug sections"
grep -q '\.gnu_debuglink' <<<"$sections" || fail "groxmath.dll does not link its debug file"
[[ -f $debug_file ]] || fail "no $debug_file"
! "$objdump" -h "$release/grox.exe" | grep -q '\.debug_' || fail "grox.exe carries debug sections"

cd "$release"
out=$($runner ./grox.exe examples/invoice.grox | tr -d '\r')
[[ $out == "$(cat "$source_dir/examples/expected/invoice.out")" ]] || fail "grox.exe from the zip prints otherwise: $out"
echo "ok: $name.zip"
