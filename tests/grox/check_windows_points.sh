#!/usr/bin/env bash
# grox.exe where Windows differs: a script with a UTF-8 byte-order mark, control characters
# in a message, a directory given as a script, loading errors that carry the system's
# text, arguments and file names beyond the ANSI code page, and output that cannot be
# written. Usage: check_windows_points.sh GROX SOURCE_DIR [RUNNER]
set -uo pipefail
# Wine hands a program its arguments and file names from the locale's encoding.
export LC_ALL=C.UTF-8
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

# A line given with -e reaches grox as the same UTF-8 as the line in a file, and warns alike.
same_as_file() {
    local name=$1 line=$2 pattern=$3 out_e out_file from_e from_file
    printf '%s\n' "$line" >"$work/line.grox"
    out_e=$($runner "$program" -e "$line" 2>"$work/err" | tr -d '\r')
    from_e=$(tr -d '\r' <"$work/err" | sed 's/^[^ ]*:[0-9]*: //')
    out_file=$($runner "$program" "$work/line.grox" 2>"$work/err" | tr -d '\r')
    from_file=$(tr -d '\r' <"$work/err" | sed 's/^[^ ]*:[0-9]*: //')
    if [[ -n $from_e && $from_e == "$from_file" && $out_e == "$out_file" ]] && grep -qF -- "$pattern" <<<"$from_e"; then
        echo "ok: $name"
    else
        echo "FAILED: $name"
        echo "  -e:   $out_e / $from_e"
        echo "  file: $out_file / $from_file"
        failed=1
    fi
}
same_as_file minus_sign_from_the_command_line 'grox_Add("−5", 0)' 'the module ignores the sign "−" (U+2212)'
same_as_file arabic_indic_digit_from_the_command_line 'x = "٣"'$'\n''grox_Add(x, 1)' 'the module ignores the digit "٣" (U+0663)'

unicode="$work/prices € ø"
mkdir -p "$unicode"
printf 'grox_Add(1, 2)\n' >"$unicode/säule ٣.grox"
check script_with_a_unicode_name 0 '' 3 -- "$unicode/säule ٣.grox"
check missing_script_named_in_full 2 "cannot open .*/prices € ø/nö\\.grox: " '' -- "$unicode/nö.grox"
cp "$(dirname "$grox")/groxmath.dll" "$unicode/"
check module_with_a_unicode_path 0 '' 3 -- --module "$unicode/groxmath.dll" -e 'grox_Add(1, 2)'
cp "$grox" "$unicode/grox.exe"
program=$unicode/grox.exe
check module_found_beside_grox_in_a_unicode_folder 0 '' 3 -- -e 'grox_Add(1, 2)'
program=$grox

# A write that fails ends grox with status 2, saying why when it can.
$runner "$program" -e 'grox_Add(1, 2)' >/dev/full 2>"$work/err"
status=$?
if [[ $status == 2 ]] && grep -q '^grox: cannot write to standard output: .' "$work/err"; then
    echo "ok: full_output"
else
    echo "FAILED: full_output (exit $status)"
    echo "  stderr: $(cat "$work/err")"
    failed=1
fi

cp "$grox" "$work/grox.exe"
program=$work/grox.exe
check copied_grox_says_where_it_looked 2 'cannot find the module; looked for .*groxmath\.dll' '' -- -e 1
exit $failed
