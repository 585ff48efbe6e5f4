#!/usr/bin/env bash
# The Debian package: built from the build folder, its control data and contents, lintian, and the client
# unpacked into a temporary root, started offscreen through its start wrapper until its main window shows.
# Usage: test_package.sh BUILD_DIR. Skipped (77) where the packaging tools are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
for tool in dpkg-deb dpkg-shlibdeps lintian cpack; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

deb=$(DARVEL_BUILD_DIR="$build" "$here/scripts/package" --no-setup 2>"$tmp/package.log") ||
    { cat "$tmp/package.log" >&2; fail "scripts/package failed"; }
version=$(sed -n 's/^project(Darvel VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ "$(basename "$deb")" = "darvel_${version}_amd64.deb" ] || fail "package named $(basename "$deb")"

# Control data: the runtime packages and nothing to build with.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = darvel ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
for dep in libqt6widgets6 qt6-qpa-plugins libodbc2 odbcinst odbc-mariadb libsodium23 fonts-noto-core \
    qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -Eq -- '-dev( |,|$)' <<<"$depends" && fail "Depends names a development package: $depends"
[ "$(field Recommends)" = xdg-utils ] || fail "Recommends $(field Recommends)"

# Contents.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$tmp/contents"
for f in usr/bin/darvel usr/lib/darvel/darvel usr/share/darvel/KVB.Dll usr/share/applications/darvel.desktop \
    usr/share/icons/hicolor/scalable/apps/darvel.svg usr/share/doc/darvel/copyright \
    usr/share/doc/darvel/examples/darvel.ini; do
    grep -qx "$f" "$tmp/contents" || fail "the package lacks $f"
done

# The manual page names every key of the settings file, and the example file holds each of them.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/darvel.1.gz | gzip -dc >"$tmp/darvel.1"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/darvel/examples/darvel.ini >"$tmp/example.ini"
for key in host port name accounts user password ca webpage title; do
    grep -Eq "^\.(B|BR|TQ) $key( |$)" "$tmp/darvel.1" || grep -Eq "^\.B $key$" "$tmp/darvel.1" ||
        fail "the manual page does not name the key $key"
    grep -Eq "^;?$key=" "$tmp/example.ini" || fail "the example settings file lacks $key"
done

# Lintian: no errors (its informational tags are allowed).
lintian "$deb" >"$tmp/lintian" 2>&1 || true
if grep -q '^E: ' "$tmp/lintian"; then
    cat "$tmp/lintian" >&2
    fail "lintian reports errors"
fi

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/darvel.desktop"
grep -qx 'Name\[ar\]=دارفل' "$desktop" || fail "the desktop entry has no Arabic name"
grep -qx 'Exec=darvel' "$desktop" || fail "the desktop entry does not start the wrapper"
if ldd "$root/usr/lib/darvel/darvel" | grep -q 'not found'; then
    ldd "$root/usr/lib/darvel/darvel" >&2
    fail "a library of the client is missing"
fi

# The client started through its wrapper, by a user with a home of its own and no settings, finds its drug
# data file and shows its main window.
start() {
    env -i PATH=/usr/bin:/bin HOME="$tmp/home" QT_QPA_PLATFORM=offscreen DARVEL_QUIT_WHEN_SHOWN=loaded \
        timeout 60 "$root/usr/bin/darvel" >"$tmp/client.log" 2>&1
}
mkdir -p "$tmp/home"
start || { cat "$tmp/client.log" >&2; fail "the unpacked client did not start"; }
link="$tmp/home/.local/share/Darvel/KVB.Dll"
[ "$(readlink "$link")" = "$root/usr/share/darvel/KVB.Dll" ] || fail "the wrapper did not link the drug file"

# Without its drug data file it stops with the program's message instead.
mv "$root/usr/share/darvel/KVB.Dll" "$tmp/KVB.Dll"
if start; then fail "the client started without its drug data file"; fi
grep -q "File 'KVB.Dll' not present" "$tmp/client.log" || { cat "$tmp/client.log" >&2; fail "no message"; }
mv "$tmp/KVB.Dll" "$root/usr/share/darvel/KVB.Dll"

# A drug data file the user put in the folder in place of the link is kept.
rm "$link"
cp "$root/usr/share/darvel/KVB.Dll" "$link"
start || { cat "$tmp/client.log" >&2; fail "the client did not start on the user's own drug file"; }
[ -f "$link" ] && [ ! -L "$link" ] || fail "the wrapper replaced the user's drug data file"

# A new user with no settings signs in through the settings window, typing the server's address and port,
# without editing a file; the window saves the user's file readable by that user alone. Run against the
# test run's private server (skipped when the run has none).
port_file="${DARVEL_TEST_DB_DIR:-}/port"
if [ -f "$port_file" ] && command -v mariadb >/dev/null; then
    port=$(cat "$port_file")
    . "$here/db/defaults.env"
    mariadb -h 127.0.0.1 -P "$port" -u "$DARVEL_DB_USER" -p"$DARVEL_DB_PASSWORD" "$DARVEL_DB_NAME" -e \
        "DELETE FROM control; INSERT INTO control (pos, function, value) VALUES (1, 'Version', 2),
         (2, 'WriteStatus', 0), (3, 'ReadStatus', 0), (4, 'NewAccounts', 0)" || fail "the private server's flags could not be set"
    rm -rf "$tmp/newhome"
    mkdir -p "$tmp/newhome"
    env -i PATH=/usr/bin:/bin HOME="$tmp/newhome" QT_QPA_PLATFORM=offscreen DARVEL_QUIT_WHEN_SHOWN=signin \
        DARVEL_TYPE_IN=$'txtHost=127.0.0.1\ntxtPort='"$port"$'\ncmdSave' \
        timeout 60 "$root/usr/bin/darvel" >"$tmp/client.log" 2>&1 ||
        { cat "$tmp/client.log" >&2; fail "a new user did not reach the sign-in through the settings window"; }
    grep -q '^window: FormSettings$' "$tmp/client.log" || { cat "$tmp/client.log" >&2; fail "no settings window"; }
    grep -q '^window: FormSignin$' "$tmp/client.log" || { cat "$tmp/client.log" >&2; fail "no sign-in window"; }
    saved="$tmp/newhome/.config/Darvel/darvel.ini"
    [ "$(stat -c %a "$saved")" = 600 ] || fail "the saved settings are not the user's alone"
    grep -qx 'host=127.0.0.1' "$saved" || fail "the settings window did not save the server"
fi

# The post-install step registers the driver under the client's name, and leaves a registration that
# is already there alone (run against a private odbcinst.ini).
dpkg-deb -e "$deb" "$tmp/control"
export ODBCSYSINI="$tmp/odbc"
mkdir -p "$ODBCSYSINI"
: >"$ODBCSYSINI/odbcinst.ini"
"$tmp/control/postinst" configure
driver=$(dpkg -L odbc-mariadb | grep '/odbc/libmaodbc\.so$' | head -n 1)
odbcinst -q -d -n "MySQL ODBC 3.51 Driver" | grep -qx "Driver=$driver" || fail "postinst did not register the driver"
printf '[MySQL ODBC 3.51 Driver]\nDriver=/opt/other/libmyodbc.so\n' >"$ODBCSYSINI/odbcinst.ini"
"$tmp/control/postinst" configure
odbcinst -q -d -n "MySQL ODBC 3.51 Driver" | grep -qx "Driver=/opt/other/libmyodbc.so" ||
    fail "postinst changed an existing registration"
echo "package: $deb"
