#!/usr/bin/env bash
# Runs test programs whole with the temporary folder an empty one of this check's own:
# each must leave it empty, whatever its tests make there. Whether their tests pass is
# not this check's business (each runs under ctest on its own).
# Usage: check_leaves_nothing.sh PROGRAM...
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for program in "$@"; do
    mkdir "$work/tmp"
    env -u TEST_TMPDIR TMPDIR="$work/tmp" "$program" >"$work/log" 2>&1
    left=$(cd "$work/tmp" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort)
    if [[ -n $left ]]; then
        echo "FAILED: $(basename "$program") leaves in the temporary folder:"
        sed 's/^/  /' <<<"$left"
        failed=1
    else
        echo "ok: $(basename "$program") leaves the temporary folder as it found it"
    fi
    rm -rf "$work/tmp"
done
exit $failed
