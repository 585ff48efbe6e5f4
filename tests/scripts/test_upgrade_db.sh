#!/usr/bin/env bash
# scripts/upgrade-db widens a narrow password column on the server the settings name, keeps the
# column's other properties and the stored passwords, and is harmless when run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap '"$here/scripts/db-stop" "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
. "$here/db/defaults.env"
port=$("$here/scripts/db-start" "$dir" | tail -n 1)
sql() { mariadb --no-defaults --socket="$dir/mysqld.sock" -u "$(id -un)" -N -B "$DARVEL_DB_NAME" -e "$1"; }
sql "ALTER TABLE pharmacy MODIFY pw VARCHAR(50) NOT NULL DEFAULT ''"
sql "INSERT INTO pharmacy (name, pw, id) VALUES ('a', 'old-clear', '10001')"
printf '[database]\nhost=127.0.0.1\nport=%s\n' "$port" >"$dir/darvel.ini"

"$here/scripts/upgrade-db" "$dir/darvel.ini" | grep -q "now holds 255" || fail "the column was not widened"
[ "$(sql "SELECT CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pharmacy' AND COLUMN_NAME = 'pw'")" = $'255\tNO\t\'\'' ] ||
    fail "the column is not VARCHAR(255) NOT NULL DEFAULT ''"
[ "$(sql "SELECT pw FROM pharmacy WHERE id = '10001'")" = old-clear ] || fail "a stored password changed"
"$here/scripts/upgrade-db" "$dir/darvel.ini" | grep -q "nothing to do" || fail "a second run was not harmless"
echo "PASS: the password column is widened"
