#!/usr/bin/env bash
# Holds the man page and the README to grox --help: the man page has the same options
# with the same arguments, each documented once, and the exit statuses with the same
# causes, and renders without a warning; the README shows the options as --help does and
# gives the same exit statuses.
# Usage: check_man_page.sh MAN_PAGE GROX README
set -euo pipefail
page=$1
grox=$2
readme=$3
fail() { echo "FAILED: $*"; exit 1; }

# An option line of --help: indented, the option and its other spellings ("-h, --help"),
# maybe one argument (PATH or <path>), then two spaces and its description, or nothing.
help_options=$("$grox" --help |
    sed -nE 's/^ +(-[^ ,]*(, -[^ ,]*)*( [A-Z<][^ ]*)?)( {2,}.*)?$/\1/p' | tr 'A-Z' 'a-z' | tr -d '<>' | sort)
[[ -n $help_options ]] || fail "no options found in grox --help"

# The tag of each .TP paragraph in OPTIONS, without its font macros and escapes.
page_options=$(awk '/^\.SH /{ in_options = ($2 == "OPTIONS") } in_options && tag { print; tag = 0 } /^\.TP/{ tag = 1 }' "$page" |
    sed -E 's/^\.[A-Z]+ //; s/\\-/-/g; s/\\f[BIRP]//g; s/"//g; s/ +/ /g; s/ ,/,/g; s/^ //; s/ $//' | tr 'A-Z' 'a-z' | sort)

duplicated=$(uniq -d <<<"$page_options")
[[ -z $duplicated ]] || fail "the man page documents these options twice: $duplicated"
if [[ $help_options != "$page_options" ]]; then
    diff <(echo "$help_options") <(echo "$page_options") | sed 's/^</  only in grox --help:/; s/^>/  only in the man page:/' | grep only || true
    fail "the man page and grox --help list different options"
fi

# "Exit status: 0 success; 1 a script error; 2 a usage error, ..., or output that could
# not be written." in --help: each status and each of its causes, one a line ("2 a usage error").
causes() {
    sed -n '/Exit status:/,/\.\($\|`\| \)/p' | tr '\n' ' ' |
        sed -E 's/.*Exit status: //; s/\.( .*|`.*)?$//; s/ \([^)]*\)//g; s/ +/ /g' | tr ';' '\n' |
        awk '{ sub(/^ */, ""); status = $1; sub(/^[0-9]+ /, ""); n = split($0, part, /, (or )?/)
               for (i = 1; i <= n; i++) print status " " part[i] }'
}
help_causes=$("$grox" --help | causes)
[[ $(grep -c '^2 ' <<<"$help_causes") -ge 2 ]] || fail "no exit statuses found in grox --help: $help_causes"
# Each paragraph of EXIT STATUS, as "N text" on one line, font macros and escapes removed.
page_statuses=$(awk '/^\.SH /{ in_section = ($0 ~ /EXIT STATUS/) } in_section' "$page" |
    sed -E 's/\\-/-/g; s/^\.(B|I|BR|IR|RB) //' | awk '/^\.TP/{ if (text) print text; text = ""; next } !/^\./{ text = text (text ? " " : "") $0 } END { if (text) print text }' |
    tr 'A-Z' 'a-z')
[[ $(awk '{ print $1 }' <<<"$page_statuses" | tr '\n' ' ') == "$(awk '{ print $1 }' <<<"$help_causes" | uniq | tr '\n' ' ')" ]] ||
    fail "the man page's exit statuses ($(awk '{ print $1 }' <<<"$page_statuses" | tr '\n' ' ')) are not those of grox --help"
while read -r status cause; do
    grep -q "^$status .*$(tr 'A-Z' 'a-z' <<<"$cause")" <<<"$page_statuses" ||
        fail "the man page's exit status $status does not name \"$cause\", as grox --help does"
done <<<"$help_causes"
readme_causes=$(causes <"$readme")
[[ $readme_causes == "$help_causes" ]] || {
    diff <(echo "$help_causes") <(echo "$readme_causes") | sed 's/^</  grox --help:/; s/^>/  the README: /' | grep ':' || true
    fail "the README's exit statuses differ from grox --help's"
}

# The README's usage block, but its first line, is the options part of --help line for line.
readme_usage=$(sed -n '/^```$/,/^```$/p' "$readme" | awk '/^```$/{ block++; next } block % 2 { print block "\t" $0 }' |
    awk -F'\t' '$2 ~ /^grox \[options\]/{ wanted = $1; next } $1 == wanted { print $2 }')
[[ -n $readme_usage ]] || fail "no usage block (grox [options] ...) in the README"
grep -qxF -- "$(head -n 1 <<<"$readme_usage")" <(("$grox" --help)) || fail "the README's usage starts otherwise than grox --help's options"
help_part=$("$grox" --help | awk -v first="$(head -n 1 <<<"$readme_usage")" '$0 == first { on = 1 } on' | head -n "$(wc -l <<<"$readme_usage")")
if [[ $help_part != "$readme_usage" ]]; then
    diff <(echo "$help_part") <(echo "$readme_usage") || true
    fail "the README shows the options otherwise than grox --help"
fi

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns about the page: $warnings"
if command -v groff >/dev/null; then
    warnings=$(groff -ww -z -man "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff warns about the page: $warnings"
fi
echo "ok: the man page documents the $(wc -l <<<"$help_options") options and the exit statuses of grox --help and renders cleanly; the README agrees"
