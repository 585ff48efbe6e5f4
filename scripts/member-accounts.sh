# The member-accounts mode's server side, shared by db-start, cluster-start and upgrade-db (sourced, not
# run). Each function takes the command that runs SQL as a privileged server account (CREATE USER,
# GRANT OPTION, and all rights on the network's database) as its arguments after the first ones.

# member_accounts_apply DBNAME GATE_PASSWORD SQL_COMMAND...: the members' database, its views and
# procedures, the roles, the definer and the gate account. Safe to run again.
member_accounts_apply() {
    local dbname=$1 gatepass=$2
    shift 2
    local here_lib
    here_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if ! [[ "$dbname" =~ ^[A-Za-z0-9_]{1,55}$ ]]; then
        echo "the database name $dbname cannot carry a members' database beside it" >&2
        return 1
    fi
    local members="${dbname}_members" owner="'darvel_owner'@'localhost'" gate="'${DARVEL_GATE_USER:-darvel_gate}'@'%'"
    local quoted_gate=${gatepass//\\/\\\\}
    quoted_gate=${quoted_gate//\'/\\\'}
    "$@" <<SQL
SET NAMES utf8mb4;
SET @have := (SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME = 'ed25519');
SET @sql := IF(@have = 0, 'INSTALL SONAME ''auth_ed25519''', 'DO 0');
PREPARE s FROM @sql;
EXECUTE s;
-- Owns the views and procedures; nobody signs in as it (locked). SET DEFAULT ROLE for another account
-- needs UPDATE on the mysql database.
CREATE USER IF NOT EXISTS $owner ACCOUNT LOCK;
CREATE DATABASE IF NOT EXISTS \`$members\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
GRANT ALL PRIVILEGES ON \`$dbname\`.* TO $owner;
GRANT ALL PRIVILEGES ON \`$members\`.* TO $owner;
GRANT CREATE USER, RELOAD ON *.* TO $owner;
GRANT SELECT ON mysql.global_priv TO $owner;
GRANT UPDATE ON mysql.* TO $owner;
CREATE USER IF NOT EXISTS $gate IDENTIFIED VIA ed25519 USING PASSWORD('$quoted_gate') REQUIRE SSL;
SQL
    sed -e "s/@BASE@/$dbname/g" -e "s/@MEMBERS@/$members/g" -e "s/@OWNER@/$owner/g" -e "s/@GATE@/$gate/g" \
        "$here_lib/db/members.sql" | "$@"
}

# member_accounts_open_move DBNAME OPEN SQL_COMMAND...: OPEN 1 lets the shared account give
# members their server accounts at sign-in (move_member, which the caller grants it); 0 ends that.
member_accounts_open_move() {
    local dbname=$1 open=$2
    shift 2
    local members="${dbname}_members"
    "$@" -e "UPDATE \`$members\`.move_state SET open = $((open ? 1 : 0)) WHERE one = 1"
}

# member_accounts_create DBNAME SQL_COMMAND... with lines "NUMBER PASSWORD" on standard input: server
# accounts for those members, each with the role of its authority.
member_accounts_create() {
    local dbname=$1
    shift
    local members="${dbname}_members" num pass sql=""
    while read -r num pass; do
        [ -n "$num" ] || continue
        [[ "$num" =~ ^[0-9]{1,29}$ ]] || continue
        pass=${pass//\\/\\\\}
        pass=${pass//\'/\\\'}
        sql+="CALL \`$members\`.set_member_account('$num', '$pass', (SELECT auth FROM \`$dbname\`.pharmacy WHERE id = '$num'));"$'\n'
    done
    [ -z "$sql" ] || "$@" <<<"$sql"
}
