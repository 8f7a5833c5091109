#!/usr/bin/env bash
# Scripts saved as UTF-16 (what Windows PowerShell 5.1 writes with ">", and Notepad's
# "Unicode") run as their UTF-8 text, from a file and from standard input, in either byte
# order; invalid UTF-16 is an error at its line. Usage: check_utf16_scripts.sh GROX [RUNNER]
set -uo pipefail
export LC_ALL=C.UTF-8
grox=$1
runner=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT STDERR_PATTERN -- GROX_ARGUMENTS... (standard input from $work/in)
check() {
    local name=$1 status=$2 expected_out=$3 pattern=$4
    shift 5
    local out err actual
    out=$($runner "$grox" "$@" <"$work/in" 2>"$work/err" | tr -d '\r')
    actual=$?
    err=$(tr -d '\r' <"$work/err")
    if [[ $actual != "$status" || $out != "$expected_out" ]] || ! grep -Eq -- "$pattern" <<<"$err"; then
        echo "FAILED: $name (exit $actual)"
        echo "  stdout: $out"
        echo "  stderr: $err"
        failed=1
    else
        echo "ok: $name"
    fi
}

script=$'x = grox_Add(1, 2)\r\nprint "x =", x, "é€𝟙"\r\n'
for order in LE BE; do
    if [[ $order == LE ]]; then mark=$'\xFF\xFE'; else mark=$'\xFE\xFF'; fi
    { printf '%s' "$mark"; printf '%s' "$script" | iconv -f UTF-8 -t "UTF-16$order"; } >"$work/script.grox"
    : >"$work/in"
    check "utf16_${order}_file" 0 'x = 3 é€𝟙' '^$' -- "$work/script.grox"
    cp "$work/script.grox" "$work/in"
    check "utf16_${order}_standard_input" 0 'x = 3 é€𝟙' '^$' -- -
done

# "print 1", a new line, then "print" and an unpaired high surrogate, little-endian.
printf '\xFF\xFEp\0r\0i\0n\0t\0 \0001\0\n\0p\0r\0i\0n\0t\0 \0"\0\x00\xD8"\0\n\0' >"$work/in"
check utf16_unpaired_surrogate 1 '1' '^<stdin>:2: error: invalid UTF-16: the surrogate 0xD800 is not half of a pair' -- -

exit $failed
