#!/usr/bin/env bash
# What a reader opens in the source tree shows no build placeholder (@NAME@): the README,
# the licence, the user's guide and the examples. Templates that the build fills in end
# in .in. Usage: check_tree_docs.sh SOURCE_DIR
set -euo pipefail
cd "$1"
found=$(find README.md LICENSE docs examples -type f ! -name '*.in' -exec grep -HnE '@[A-Z][A-Z0-9_]*@' {} + || true)
if [[ -n $found ]]; then
    echo "FAILED: build placeholders in files read in the tree:"
    echo "$found"
    exit 1
fi
echo "ok: no build placeholder in README.md, LICENSE, docs/ and examples/"
