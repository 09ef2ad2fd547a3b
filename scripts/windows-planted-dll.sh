#!/usr/bin/env bash
# A hid.dll planted beside the Windows programs must never run: both take their DLLs from the
# system folder only. A stand-in hid.dll whose DllMain leaves a marker file goes next to copies of
# zelvo-cli.exe and zelvo-config.exe in a scratch folder; the programs run there, and the marker
# must not appear.
#   scripts/windows-planted-dll.sh [BUILD_DIR]      (default build-windows)
# A probe shows first what Wine itself does: that a plain LoadLibraryA("hid.dll") takes the planted
# one, as Windows does, and that each of the two restrictions the programs use keeps it out. Where
# Wine does not show that, the programs' runs would prove nothing, and the script says so instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
build=$(realpath "${1:-build-windows}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
marker=planted-hid-dll-ran

cat >"$work/planted.c" <<EOF
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE file = CreateFileA("$marker", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    return TRUE;
}
EOF
cat >"$work/probe.c" <<'EOF'
#include <string.h>
#include <windows.h>

/* probe.exe [default-dirs | system32]: loads hid.dll the plain way, after restricting the
   process's search, or with the restriction given to the load. */
int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "";
    if (strcmp(how, "system32") == 0) {
        return LoadLibraryExW(L"hid.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32) != NULL ? 0 : 1;
    }
    if (strcmp(how, "default-dirs") == 0) {
        SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return LoadLibraryA("hid.dll") != NULL ? 0 : 1;
}
EOF
x86_64-w64-mingw32-gcc -O2 -shared -o "$work/hid.dll" "$work/planted.c"
x86_64-w64-mingw32-gcc -O2 -D_WIN32_WINNT=0x0A00 -o "$work/probe.exe" "$work/probe.c"
cp "$build/bin/zelvo-cli.exe" "$build/bin/zelvo-config.exe" "$work/"

# Runs one program in the scratch folder; true when the planted DLL ran.
planted_ran() {
  rm -f "$work/$marker"
  (cd "$work" && wine "$@" >/dev/null 2>&1 </dev/null) || true
  [ -f "$work/$marker" ]
}

if ! planted_ran probe.exe; then
  echo "planted hid.dll: Wine does not load it even for a plain LoadLibraryA; not checked" >&2
  exit 0
fi
for how in default-dirs system32; do
  if planted_ran probe.exe "$how"; then
    echo "planted hid.dll: Wine loads it despite the restriction ($how); not checked" >&2
    exit 0
  fi
done
failed=0
for run in "zelvo-cli.exe list" "zelvo-config.exe --version"; do
  # shellcheck disable=SC2086 # the program and its arguments
  if planted_ran $run; then
    echo "planted hid.dll: ran in $run" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "planted hid.dll: loaded by a plain load, never by the programs" >&2
exit "$failed"
