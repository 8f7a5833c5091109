#!/usr/bin/env bash
# Builds the Windows release zip with cpack, as `make dist` does, unpacks it as its guide
# says (into a folder of one's own, C:\GroxMath) and checks it: its name and files, lying at
# its top; the guide, the licence and the example scripts with CRLF line ends; a
# groxmath.dll without debug sections that links its debug file; and the guide's
# commands, run as they are written from the folder the zip was unpacked into.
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
release=$work/GroxMath
mkdir "$release"
(cd "$release" && "$cmake" -E tar xf "$work/out/$name.zip")

expected=$(printf '%s\n' grox.exe groxmath.dll README.txt LICENSE.txt \
    $(cd "$source_dir" && ls examples/*.grox) | sort)
diff <(echo "$expected") <(cd "$release" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the zip holds other files than these"
for text in README.txt LICENSE.txt $(cd "$release" && ls examples/*.grox); do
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

# Each command the guide shows at "C:\GroxMath>", run from where the zip was unpacked: it
# succeeds, and prints the lines the guide shows under it, if any.
commands=0
run_guide_command() {
    local command=$1 shown=$2 printed
    commands=$((commands + 1))
    [[ $command == grox.exe* ]] || fail "the guide runs '$command', not grox.exe"
    # Read as the Windows command line would: backslashes are path separators.
    eval "words=(${command//\\/\\\\})"
    printed=$($runner ./grox.exe "${words[@]:1}" 2>&1 | tr -d '\r') || fail "the guide's '$command' fails in the unpacked zip"
    [[ -z $shown || $printed == "$shown" ]] || fail "the guide's '$command' prints '$printed', not '$shown'"
}
command=
shown=
while IFS= read -r line; do
    line=${line%$'\r'}
    if [[ $line == '    C:\GroxMath> '* ]]; then
        [[ -n $command ]] && run_guide_command "$command" "$shown"
        command=${line#'    C:\GroxMath> '}
        shown=
    elif [[ -n $command && $line == '    '* ]]; then
        shown+=${shown:+$'\n'}${line#    }
    else
        [[ -n $command ]] && run_guide_command "$command" "$shown"
        command=
    fi
done <README.txt
[[ -n $command ]] && run_guide_command "$command" "$shown"
((commands > 0)) || fail "README.txt shows no command at C:\GroxMath>"
grep -q 'Unpack the zip into a folder of your own, say C:\\GroxMath' README.txt || fail "README.txt does not say where to unpack the zip"
echo "ok: $name.zip, and the $commands commands of its guide"
