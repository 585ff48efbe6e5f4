#!/usr/bin/env bash
# scripts/upgrade-db widens a narrow password column on the server the settings name, keeps the
# column's other properties and the stored passwords, and is harmless when run again; it lists
# look-alike pharmacy names, and adds the keys of one account per name and of one post and one order per
# drug and pharmacy once the duplicates it lists are gone, deleting none.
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

out=$("$here/scripts/upgrade-db" "$dir/darvel.ini") || fail "the first run failed: $out"
grep -q "now holds 255" <<<"$out" || fail "the column was not widened"
[ "$(sql "SELECT CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pharmacy' AND COLUMN_NAME = 'pw'")" = $'255\tNO\t\'\'' ] ||
    fail "the column is not VARCHAR(255) NOT NULL DEFAULT ''"
[ "$(sql "SELECT pw FROM pharmacy WHERE id = '10001'")" = old-clear ] || fail "a stored password changed"
out=$("$here/scripts/upgrade-db" "$dir/darvel.ini") || fail "the second run failed: $out"
grep -q "nothing to do" <<<"$out" || fail "a second run was not harmless"
echo "PASS: the password column is widened"

# A network from before the keys: the names' and the posts' indexes are not unique, the orders have none.
sql "ALTER TABLE pharmacy DROP INDEX pharmacy_name, ADD INDEX pharmacy_name (name)"
sql "ALTER TABLE rakid DROP INDEX rakid_pharmacy_drug, ADD INDEX rakid_pharmacy_drug (pharmacyname, drugname)"
sql "ALTER TABLE orders DROP INDEX orders_name_drug"
sql "INSERT INTO rakid (postid, drugname, pharmacyname) VALUES (1, 'Panadol', 'Nour'), (2, 'PANADOL', 'nour'), (3, 'Panadol', 'Amal')"
sql "INSERT INTO orders (postid, drug, name) VALUES (7, 'Panadol', 'Nour'), (8, 'Panadol', 'Nour')"
sql "INSERT INTO pharmacy (name, pw, id) VALUES ('Nour Pharmacy', 'x', '20001'), ('second', 'x', '20002'), ('Amal Pharmacy', 'x', '20003')"
sql "INSERT INTO pharmacy (name, pw, id) VALUES ('Salam Pharmacy', 'x', '20004'), ('SALAM PHARMACY ', 'x', '20005')"
sql "UPDATE pharmacy SET name = CONCAT('Nour', CHAR(0xC2A0 USING utf8mb4), 'pharmacy', CHAR(0xE2808F USING utf8mb4)) WHERE id = '20002'"
status=0
out=$("$here/scripts/upgrade-db" "$dir/darvel.ini") || status=$?
[ "$status" = 3 ] || fail "duplicates did not make the run say so (status $status)"
grep -q "20001 'Nour Pharmacy', 20002" <<<"$out" || fail "the look-alike names were not listed: $out"
grep -q "Amal" <<<"$(grep -A1 'look alike' <<<"$out")" && fail "a distinct name was listed"
grep -A2 "share a name" <<<"$out" | grep -q "^  20004 'Salam Pharmacy', 20005 'SALAM PHARMACY '" || fail "the shared names were not listed: $out"
grep -q "'Nour' 'Panadol': 1,2" <<<"$out" || fail "the duplicate posts were not listed: $out"
grep -q "'Nour' 'Panadol': 7,8" <<<"$out" || fail "the duplicate orders were not listed: $out"
[ "$(sql "SELECT COUNT(*) FROM rakid")$(sql "SELECT COUNT(*) FROM orders")$(sql "SELECT COUNT(*) FROM pharmacy")" = 326 ] ||
    fail "a row was deleted"
[ "$(sql "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND NON_UNIQUE = 0 AND INDEX_NAME IN ('pharmacy_name', 'rakid_pharmacy_drug', 'orders_name_drug')")" = 0 ] ||
    fail "a key was added over duplicates"

sql "DELETE FROM rakid WHERE postid = 2"
sql "DELETE FROM orders WHERE postid = 8"
sql "UPDATE pharmacy SET name = 'Salam Pharmacy Giza' WHERE id = '20005'"
sql "UPDATE pharmacy SET name = 'Nour Pharmacy Giza' WHERE id = '20002'"
out=$("$here/scripts/upgrade-db" "$dir/darvel.ini") || fail "the run failed without duplicates: $out"
[ "$(sql "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND NON_UNIQUE = 0 AND INDEX_NAME IN ('pharmacy_name', 'rakid_pharmacy_drug', 'orders_name_drug')")" = 3 ] ||
    fail "the keys were not added"
sql "INSERT INTO pharmacy (name, pw, id) VALUES ('salam pharmacy giza', 'x', '20006')" 2>/dev/null &&
    fail "the names' key let a second account take a name"
out=$("$here/scripts/upgrade-db" "$dir/darvel.ini") || fail "a third run failed: $out"
grep -q "rakid already holds one row" <<<"$out" || fail "a third run was not harmless: $out"
grep -q "pharmacy already holds one account per name" <<<"$out" || fail "a third run was not harmless: $out"
echo "PASS: look-alike names and duplicates are listed, the keys added once they are gone"
