#!/usr/bin/env bash
# Holds the man page to grox --help: the same options with the same arguments, each
# documented once, and a page that man renders without a warning.
# Usage: check_man_page.sh MAN_PAGE GROX
set -euo pipefail
page=$1
grox=$2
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

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns about the page: $warnings"
if command -v groff >/dev/null; then
    warnings=$(groff -ww -z -man "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff warns about the page: $warnings"
fi
echo "ok: the man page documents the $(wc -l <<<"$help_options") options of grox --help and renders cleanly"
