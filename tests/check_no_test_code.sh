#!/usr/bin/env bash
# The shipped library holds nothing of the tests: no fake, no test support, no switch that
# only a test would turn.
# Usage: check_no_test_code.sh NM LIBRARY
set -euo pipefail
nm=$1
library=$2
symbols=$("$nm" -C "$library")
if ! grep -q ZELExtender2 <<<"$symbols"; then
    echo "$nm lists no symbols of $library"
    exit 1
fi
found=$(grep -E 'grox::(fake|test)::|[Ss]eam|GROX_TEST' <<<"$symbols" || true)
if [[ -n $found ]]; then
    echo "test-only symbols in $library:"
    echo "$found"
    exit 1
fi
echo "no test-only symbol in $library"
