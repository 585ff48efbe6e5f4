#!/usr/bin/env bash
# The private server scripts after a server was killed: the pid it left behind may belong to another
# process by now. db-start must start a new server instead of taking that process for it, and db-stop
# must never stop that process. And two servers whose data folders are made at the same moment both
# start (they once shared /tmp and removed each other's temporary tables).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
twin=$(mktemp -d)
sleeper=
cleanup() {
    "$here/scripts/db-stop" "$dir" >/dev/null 2>&1 || true
    "$here/scripts/db-stop" "$twin" >/dev/null 2>&1 || true
    rm -rf "$twin" "$twin.out"
    [ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$here/scripts/db-start" "$twin" >"$twin.out" 2>&1 &
twin_pid=$!
"$here/scripts/db-start" "$dir" >/dev/null || fail "db-start failed beside a second new server"
wait "$twin_pid" || fail "the second new server did not start: $(cat "$twin.out")"
rm -f "$twin.out"
"$here/scripts/db-stop" "$twin"

old=$(cat "$dir/mysqld.pid")
kill -9 "$old"
for _ in $(seq 1 100); do kill -0 "$old" 2>/dev/null || break; sleep 0.1; done

# Another process now holds a number the stale pid file names.
sleep 600 &
sleeper=$!
echo "$sleeper" >"$dir/mysqld.pid"

"$here/scripts/db-start" "$dir" >/dev/null || fail "db-start did not start a new server"
new=$(cat "$dir/mysqld.pid")
[ "$new" != "$sleeper" ] || fail "db-start took the other process for the server"
mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -u "$(id -un)" ping >/dev/null ||
    fail "the new server does not answer"

"$here/scripts/db-stop" "$dir"
kill -0 "$new" 2>/dev/null && fail "db-stop left the server running"
echo "$sleeper" >"$dir/mysqld.pid"
"$here/scripts/db-stop" "$dir"
kill -0 "$sleeper" 2>/dev/null || fail "db-stop stopped a process that was not the server"
echo "PASS: two new servers start side by side; stale pid files are not taken for the server"
