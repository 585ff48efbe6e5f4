#!/usr/bin/env bash
# The Windows build and its test under Wine (scripts/windows --test), where this machine has built Qt for
# Windows before; elsewhere it is skipped, since that first build takes an hour. Usage:
# test_windows_build.sh BUILD_DIR (the Windows build goes into BUILD_DIR/windows, removed when it passes).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cache=${DARVEL_CACHE:-$HOME/.cache/darvel}
skip() {
    echo "SKIP: $*"
    exit 77
}
[ "${DARVEL_SANITIZE:-OFF}" != ON ] || skip "the sanitizers' run checks the Linux build only"
for done_mark in "$cache/qt-6.4.2-mingw64/.complete" "$cache/libsodium-mingw64/.complete"; do
    [ -f "$done_mark" ] || skip "no Qt for Windows in $cache yet (scripts/windows builds it once, in an hour)"
done
for tool in x86_64-w64-mingw32-g++-posix makensis wine Xvfb; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/windows installs it)"
done
out=$1/windows
rm -rf "$out"
DARVEL_HOST_BUILD=$1 "$here/scripts/windows" --test --out "$out"
rm -rf "$out"
