#!/usr/bin/env bash
# Runs every example script through grox and compares standard output, standard error and
# exit status with examples/expected/. Usage: check_examples.sh SOURCE_DIR GROX [RUNNER]
# (RUNNER, such as wine, runs a grox built for another system; its line ends are CRLF).
set -uo pipefail
source_dir=$1
grox=$2
runner=${3:-}
cd "$source_dir"
failed=0
for script in examples/*.grox; do
    name=$(basename "$script" .grox)
    options=()
    [[ $name == errors ]] && options=(--keep-going)
    out=$($runner "$grox" "${options[@]}" "$script" 2>/tmp/grox-example-err.$$ | tr -d '\r')
    status=$?
    err=$(tr -d '\r' </tmp/grox-example-err.$$)
    expected_err=$(cat "examples/expected/$name.err" 2>/dev/null || true)
    expected_status=0
    [[ -n $expected_err ]] && expected_status=1
    if [[ $out != "$(cat "examples/expected/$name.out")" || $err != "$expected_err" || $status != "$expected_status" ]]; then
        echo "FAILED: $script (exit $status)"
        diff <(echo "$out") "examples/expected/$name.out"
        diff <(echo "$err") <(echo "$expected_err")
        failed=1
    else
        echo "ok: $script"
    fi
done
rm -f /tmp/grox-example-err.$$
exit $failed
