#!/usr/bin/env bash
# No include in host/ runs back up: a unit (a source and its header) depends on the units
# whose headers it includes, and none may reach itself through them.
# Usage: check_host_layering.sh SOURCE_DIR
set -euo pipefail
cd "$1/host"

# The host units that unit $1 includes, itself left out.
dependencies() {
    cat "$1".cpp "$1".h 2>/dev/null | sed -n 's|^#include "host/\([a-z_]*\)\.h"|\1|p' | grep -vx "$1" | sort -u || true
}

for file in *.cpp *.h; do
    unit=${file%.*}
    reached=" "
    frontier=$(dependencies "$unit")
    while [[ -n $frontier ]]; do
        next=""
        for other in $frontier; do
            if [[ $other == "$unit" ]]; then
                echo "host/$unit includes what includes it back (through$reached)"
                exit 1
            fi
            [[ $reached == *" $other "* ]] && continue
            reached+="$other "
            next+=" $(dependencies "$other")"
        done
        frontier=$next
    done
done
echo "no include in host/ runs back up"
