#!/usr/bin/env bash
# Links the module's objects and the whole engine library once more with section garbage
# collection, and fails for every function of ours that nothing the exports reach calls.
# Usage: check_unreachable_code.sh CXX ENGINE_LIBRARY MODULE_OBJECT...
set -euo pipefail
compiler=$1
engine=$2
shift 2
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
"$compiler" -shared -o "$output/module.so" "$@" -Wl,--whole-archive "$engine" -Wl,--no-whole-archive \
    -ldl -Wl,--gc-sections -Wl,--print-gc-sections 2> "$output/removed" || { cat "$output/removed"; exit 1; }
unreachable=$(grep -o "section '\.text\._ZN4grox[^']*'" "$output/removed" | sed "s/section '\.text\.//; s/'$//" |
              c++filt | sort -u || true)
if [[ -n $unreachable ]]; then
    echo "unreachable from the exports:"
    echo "$unreachable"
    exit 1
fi
echo "every function of the module is reachable from its exports"
