#!/usr/bin/env bash
# grox.exe where Windows differs: a script with a UTF-8 byte-order mark, control characters
# in a message, a directory given as a script, and loading errors that carry the system's
# text. Usage: check_windows_points.sh GROX SOURCE_DIR [RUNNER]
set -uo pipefail
grox=$1
source_dir=$2
runner=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
program=$grox
# check NAME EXPECTED_STATUS STDERR_PATTERN [STDOUT] -- GROX_ARGUMENTS...
check() {
    local name=$1 status=$2 pattern=$3 expected_out=$4
    shift 5
    local out err actual
    out=$($runner "$program" "$@" 2>"$work/err" | tr -d '\r')
    actual=$?
    err=$(tr -d '\r' <"$work/err")
    if [[ $actual != "$status" || $out != "$expected_out" ]] || ! grep -Eq -- "$pattern" <<<"$err$out"; then
        echo "FAILED: $name (exit $actual)"
        echo "  stdout: $out"
        echo "  stderr: $err"
        failed=1
    else
        echo "ok: $name"
    fi
}
printf '\xEF\xBB\xBFgrox_Add(1, 2)\r\n' >"$work/bom.grox"
check byte_order_mark 0 '' 3 -- "$work/bom.grox"
check control_character_escaped 1 "unexpected character '\\\\x04'" '' -- -e $'grox_Add(1, \x04)'
if grep -q $'\x04' "$work/err"; then echo "FAILED: a raw control character in a message"; failed=1; fi
check directory_refused 2 'cannot open .*: .+' '' -- "$source_dir/examples"
check module_load_error_has_text 2 'cannot load .*nothing\.dll: [A-Za-z].* \(error [0-9]+\)' '' -- --module "$work/nothing.dll" -e 1
cp "$grox" "$work/grox.exe"
program=$work/grox.exe
check copied_grox_says_where_it_looked 2 'cannot find the module; looked for .*groxmath\.dll' '' -- -e 1
exit $failed
