#!/usr/bin/env bash
# check_imports.sh OBJDUMP EXE: the program imports nothing but DLLs every
# Windows has, so it runs from its zip with nothing installed beside it.
set -uo pipefail
objdump=$1 exe=$2
dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
if [[ -z "$dlls" ]]; then
  echo "no import table read from $exe"; exit 1
fi
bad=0
while read -r dll; do
  case "${dll,,}" in
    kernel32.dll | user32.dll | gdi32.dll | winmm.dll | msvcrt.dll | ole32.dll | oleaut32.dll | \
      advapi32.dll | shell32.dll | comctl32.dll | windowscodecs.dll | api-ms-win-*.dll)
      echo "imports $dll" ;;
    *) echo "imports $dll, which is not part of Windows"; bad=1 ;;
  esac
done <<<"$dlls"
exit $bad
