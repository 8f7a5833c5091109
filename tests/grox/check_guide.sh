#!/usr/bin/env bash
# Checks the user's guide as a reader sees it: no build placeholder (@NAME@) left in it,
# every title's underline as long as the title, and every example run through grox,
# printing what the guide shows. An example is a block of lines indented by four spaces whose first
# line starts with the prompt "grox> ": the lines after the prompt are statements, the
# others what grox prints for them (errors and warnings as the prompt shows them). Each
# block runs in a grox of its own, so each starts with the module just loaded.
# Usage: check_guide.sh GUIDE GROX [RUNNER]
set -euo pipefail
guide=$1
grox=$2
runner=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
placeholders=$(grep -nE '@[A-Z][A-Z0-9_]*@' "$guide" || true)
if [[ -n $placeholders ]]; then
    echo "FAILED: $(basename "$guide") shows build placeholders:"
    echo "$placeholders"
    failures=$((failures + 1))
fi
# A title is underlined with "=" or "-" on the line after it, to its length in characters.
bad_titles=$(tr -d '\r' <"$guide" | awk '
    /^(=+|-+)$/ && previous != "" && previous !~ /^ / && length($0) != length(previous) {
        printf "  line %d: \"%s\" is %d characters long, its underline %d\n", NR - 1, previous, length(previous), length($0)
    }
    { previous = $0 }')
if [[ -n $bad_titles ]]; then
    echo "FAILED: titles of $(basename "$guide") underlined to another length:"
    echo "$bad_titles"
    failures=$((failures + 1))
fi

blocks=0
check_block() {
    local first_line=$1
    blocks=$((blocks + 1))
    # Statements read from standard input name their lines "<stdin>"; the prompt, "<prompt>".
    $runner "$grox" --keep-going <"$work/statements" 2>&1 | tr -d '\r' |
        sed 's/^<stdin>:/<prompt>:/' >"$work/printed" || true
    if ! diff -u "$work/expected" "$work/printed" >"$work/diff"; then
        echo "FAILED: the example at line $first_line of $(basename "$guide") prints otherwise:"
        cat "$work/diff"
        failures=$((failures + 1))
    fi
}

in_block=0
line_number=0
while IFS= read -r line || [[ -n $line ]]; do
    line_number=$((line_number + 1))
    line=${line%$'\r'}
    if ((in_block)) && [[ $line == "    "* ]]; then
        text=${line#    }
        if [[ $text == "grox> "* ]]; then
            echo "${text#grox> }" >>"$work/statements"
        else
            echo "$text" >>"$work/expected"
        fi
        continue
    fi
    if ((in_block)); then
        check_block "$block_start"
        in_block=0
    fi
    if [[ $line == "    grox> "* ]]; then
        in_block=1
        block_start=$line_number
        echo "${line#    grox> }" >"$work/statements"
        : >"$work/expected"
    fi
done <"$guide"
((in_block)) && check_block "$block_start"

((blocks > 0)) || { echo "FAILED: no examples found in $guide"; exit 1; }
((failures == 0)) || exit 1
echo "ok: $blocks examples of $(basename "$guide") print what it shows"
