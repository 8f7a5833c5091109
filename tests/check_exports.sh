#!/usr/bin/env bash
# The shared library exports exactly the names the Windows module definition exports.
set -euo pipefail
library=$1
definition=$2
exported=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtWiD]$/ { print $3 }' | sort)
expected=$(awk '/^EXPORTS/ { listing = 1; next } listing && NF { print $1 }' "$definition" | sort)
if [[ "$exported" != "$expected" ]]; then
    echo "exports differ from $definition"
    diff <(echo "$expected") <(echo "$exported") || true
    exit 1
fi
echo "exports: $(echo $exported)"
