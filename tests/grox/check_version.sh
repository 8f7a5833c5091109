#!/usr/bin/env bash
# The version is set once, in CMakeLists.txt: grox --version, the version the module
# reports (to the host's query and through grox_ExtenderInfo), the user's guide, the man
# page and, on Windows, the DLL's version resource must all say it.
# Usage: check_version.sh VERSION GROX GUIDE [MAN_PAGE|-] [DLL] [RUNNER]
set -euo pipefail
version=$1
grox=$2
guide=$3
man_page=${4:--}
dll=${5:-}
runner=${6:-}
fail() { echo "FAILED: $*"; exit 1; }
run() { $runner "$grox" "$@" | tr -d '\r'; }

[[ $(run --version) == "grox $version" ]] || fail "grox --version prints '$(run --version)'"
reported=$(run --info | sed -n 's/^version: //p')
[[ $reported == "$version" ]] || fail "the module reports version '$reported' to the host's query"
[[ $(run -e 'grox_ExtenderInfo(0)') == "$version" ]] || fail "grox_ExtenderInfo gives '$(run -e 'grox_ExtenderInfo(0)')'"
head -n 1 "$guide" | grep -q "GroxMath $version\b" || fail "the guide's title names another version: $(head -n 1 "$guide")"
if [[ $man_page != - ]]; then
    grep -q "^\.TH .*\"GroxMath $version\"" "$man_page" || fail "the man page names another version"
fi
if [[ -n $dll ]]; then
    # The string fields of the version resource, UTF-16 each, the value after its name.
    for name in FileVersion ProductVersion; do
        value=$(strings -el "$dll" | grep -A1 -x "$name" | tail -n 1)
        [[ $value == "$version" ]] || fail "the DLL's $name is '$value'"
    done
fi
echo "ok: version $version everywhere"
