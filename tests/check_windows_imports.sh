#!/usr/bin/env bash
# The DLL exports exactly ZELExtender2 (ordinal 1) and ZELExtenderQuery (ordinal 2), and
# imports only from Windows system DLLs. Usage: check_windows_imports.sh OBJDUMP DLL
set -euo pipefail
objdump=$1
dll=$2
headers=$("$objdump" -p "$dll")
imports=$(echo "$headers" | awk '/DLL Name:/ { print toupper($3) }' | sort -u)
# "[   0] ZELExtender2": the index from the ordinal base (1), then the name
exports=$(echo "$headers" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          awk '/^\t\[/ { gsub(/[][]/, ""); print $1 + 1 "=" $2 }')
ordinals=$(echo "$headers" | sed -n '/Export Address Table -- Ordinal Base/,/^$/p' | grep -c 'Export RVA')
status=0
for dll_name in $imports; do
    case $dll_name in
        KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | ADVAPI32.DLL | NTDLL.DLL) ;;
        *) echo "imports from a DLL that is not part of Windows: $dll_name"; status=1 ;;
    esac
done
if [[ "$(echo $exports)" != "1=ZELExtender2 2=ZELExtenderQuery" || $ordinals != 2 ]]; then
    echo "unexpected exports: $(echo $exports) ($ordinals ordinals)"
    status=1
fi
echo "imports: $(echo $imports); exports: $(echo $exports)"
exit $status
