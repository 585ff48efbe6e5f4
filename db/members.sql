-- The member-accounts mode: every pharmacist signs in to the server as themself (account m<number>) and
-- reaches the network's tables only through the definer-rights views and procedures of the members'
-- database, under the rights of a role. The tables and their rows stay as older copies read them.
-- Safe to run again. Written for scripts/member-accounts, which puts the names in:
--   @BASE@     the network's database (the tables)
--   @MEMBERS@  the members' database (the views and procedures; the members' default database)
-- The views carry the tables' names, so that the program's statements run unchanged through them; the
-- rows a member may change are reached through the own_* views, which hold only the member's rows and
-- take only rows of the member (WITH CHECK OPTION). Inside a definer view or procedure USER() is the
-- account that connected, CURRENT_USER() the definer.
SET NAMES utf8mb4;
SET sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION';

CREATE DATABASE IF NOT EXISTS `@MEMBERS@` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE `@MEMBERS@`;

-- Comment sends already stored: a send whose reply was lost, sent again, is not stored twice.
CREATE TABLE IF NOT EXISTS comment_sends (
    send_id  VARCHAR(40) NOT NULL,
    sent_at  DATETIME    NOT NULL,
    PRIMARY KEY (send_id),
    KEY comment_sends_sent_at (sent_at)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;

-- While a network moves over, the shared account may give a member whose stored password is a hash a
-- server account at sign-in (open_move). One row: open = 1 while the move is open.
CREATE TABLE IF NOT EXISTS move_state (
    one  TINYINT NOT NULL,
    open TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (one)
) ENGINE=InnoDB;
INSERT IGNORE INTO move_state (one, open) VALUES (1, 0);

-- The signed-in member's own account row (none for an account that is not a member's).
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW me AS
SELECT * FROM `@BASE@`.pharmacy
WHERE SUBSTRING_INDEX(USER(), '@', 1) REGEXP '^m[0-9]{1,29}$'
  AND id = SUBSTRING(SUBSTRING_INDEX(USER(), '@', 1), 2);

-- The accounts as the windows show them: never a password or its hash; the e-mail and telephone only of
-- the member's own account, or for an administrator.
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW pharmacy AS
SELECT p.name,
       CAST('' AS CHAR(255) CHARACTER SET utf8mb4) AS pw,
       p.id,
       IF(p.id = (SELECT id FROM me) OR (SELECT auth FROM me) >= 9, p.email, '') AS email,
       IF(p.id = (SELECT id FROM me) OR (SELECT auth FROM me) >= 9, p.tel, '') AS tel,
       p.joindate, p.adress, p.auth
FROM `@BASE@`.pharmacy p;

CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW rakid AS SELECT * FROM `@BASE@`.rakid;
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW own_rakid AS
SELECT * FROM `@BASE@`.rakid WHERE pharmacyname = (SELECT name FROM me) WITH CHECK OPTION;

CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW work AS SELECT * FROM `@BASE@`.work;
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW own_work AS
SELECT * FROM `@BASE@`.work WHERE name = (SELECT name FROM me) WITH CHECK OPTION;

-- Orders are private: a member sees and writes only their own.
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW orders AS
SELECT * FROM `@BASE@`.orders WHERE name = (SELECT name FROM me) WITH CHECK OPTION;

CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW livenews AS SELECT * FROM `@BASE@`.livenews;
-- The flags in the order the client reads them by position.
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW control AS
SELECT function, value FROM `@BASE@`.control ORDER BY pos;
CREATE OR REPLACE DEFINER = @OWNER@ SQL SECURITY DEFINER VIEW darveldrugs AS SELECT * FROM `@BASE@`.darveldrugs;

DELIMITER //

-- The number of a member's server account name ("m20001" gives "20001"), NULL for any other name.
CREATE OR REPLACE DEFINER = @OWNER@ FUNCTION member_number(account VARCHAR(200)) RETURNS VARCHAR(30) DETERMINISTIC
    RETURN IF(account REGEXP '^m[0-9]{1,29}$', SUBSTRING(account, 2), NULL)//

-- A name with its invisible marks removed and its blanks collapsed, as the server compares look-alikes.
CREATE OR REPLACE DEFINER = @OWNER@ FUNCTION folded_name(n VARCHAR(400)) RETURNS VARCHAR(400) DETERMINISTIC
    RETURN TRIM(REGEXP_REPLACE(
        REGEXP_REPLACE(n, '[\\x{00AD}\\x{200B}-\\x{200F}\\x{202A}-\\x{202E}\\x{2060}-\\x{2064}\\x{FEFF}]', ''),
        '[[:space:]\\x{00A0}\\x{2000}-\\x{200A}\\x{202F}\\x{205F}\\x{3000}]+', ' '))//

-- Creates or sets the server account of member `num` with `password`, and gives it the role of its
-- authority. Called by the procedures below and by the scripts.
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE set_member_account(num VARCHAR(30), new_password VARCHAR(256), auth SMALLINT)
    SQL SECURITY DEFINER
BEGIN
    DECLARE account VARCHAR(40);
    DECLARE role VARCHAR(40);
    IF num IS NULL OR num NOT REGEXP '^[0-9]{1,29}$' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'a member account needs a number of digits';
    END IF;
    IF new_password IS NULL OR new_password = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'a member account needs a password';
    END IF;
    SET account = CONCAT('''m', num, '''@''%''');
    SET role = CASE WHEN auth >= 9 THEN 'darvel_admin' WHEN auth >= 6 THEN 'darvel_supervisor'
                    WHEN auth >= 5 THEN 'darvel_editor' ELSE 'darvel_member' END;
    SET @darvel_sql = CONCAT('CREATE OR REPLACE USER ', account,
                             ' IDENTIFIED VIA ed25519 USING PASSWORD(', QUOTE(new_password), ') REQUIRE SSL');
    PREPARE s FROM @darvel_sql;
    EXECUTE s;
    DEALLOCATE PREPARE s;
    SET @darvel_sql = NULL;
    SET @darvel_sql = CONCAT('GRANT ', role, ' TO ', account);
    PREPARE s FROM @darvel_sql;
    EXECUTE s;
    SET @darvel_sql = CONCAT('SET DEFAULT ROLE ', role, ' FOR ', account);
    PREPARE s FROM @darvel_sql;
    EXECUTE s;
    DEALLOCATE PREPARE s;
END//

-- A new account, for the gate account of the sign-up window: the number and name rules, the row and the
-- member's server account. `new_pw` is what the row's password column keeps (the hash the client made,
-- so that copies still on the shared account open it while a network moves over); `new_password` becomes
-- the server account's. Returns one row: 'saved', 'number', 'name' (a look-alike of an account's name, given
-- in `clash`) or 'carried' (a name rows of another pharmacy carry, given in `clash`).
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE sign_up(IN new_name VARCHAR(100), IN new_pw VARCHAR(255), IN new_password VARCHAR(256),
                                    IN num VARCHAR(30), IN new_email VARCHAR(100), IN new_tel VARCHAR(50),
                                    IN new_joindate VARCHAR(8), IN new_adress VARCHAR(100))
    SQL SECURITY DEFINER
proc: BEGIN
    DECLARE clash VARCHAR(100) DEFAULT NULL;
    DECLARE folded VARCHAR(400);
    IF num IS NULL OR num NOT REGEXP '^[0-9]{1,29}$' OR TRIM(COALESCE(new_name, '')) = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'a new account needs a number of digits and a name';
    END IF;
    -- One sign-up at a time on this server: the look-alike checks and the insert see each other.
    IF GET_LOCK('darvel_sign_up', 10) IS NOT TRUE THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sign-up busy';
    END IF;
    IF EXISTS (SELECT 1 FROM `@BASE@`.pharmacy WHERE id = num) THEN
        DO RELEASE_LOCK('darvel_sign_up');
        SELECT 'number' AS result, NULL AS clash;
        LEAVE proc;
    END IF;
    SET folded = folded_name(new_name);
    SELECT name INTO clash FROM `@BASE@`.pharmacy WHERE name = new_name OR folded_name(name) = folded LIMIT 1;
    IF clash IS NOT NULL THEN
        DO RELEASE_LOCK('darvel_sign_up');
        SELECT 'name' AS result, clash;
        LEAVE proc;
    END IF;
    SELECT n INTO clash FROM (
        SELECT pharmacyname AS n FROM `@BASE@`.rakid
        UNION SELECT name FROM `@BASE@`.work UNION SELECT name FROM `@BASE@`.orders) AS carried
    WHERE n = new_name OR folded_name(n) = folded LIMIT 1;
    IF clash IS NOT NULL THEN
        DO RELEASE_LOCK('darvel_sign_up');
        SELECT 'carried' AS result, clash;
        LEAVE proc;
    END IF;
    BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
            -- Neither a row without a server account nor the other way round stays behind.
            DELETE FROM `@BASE@`.pharmacy WHERE id = num AND BINARY name = BINARY new_name;
            DO RELEASE_LOCK('darvel_sign_up');
            RESIGNAL;
        END;
        INSERT INTO `@BASE@`.pharmacy (name, pw, id, email, tel, joindate, adress)
        VALUES (new_name, new_pw, num, new_email, new_tel, new_joindate, new_adress);
        CALL set_member_account(num, new_password, 0);
    END;
    DO RELEASE_LOCK('darvel_sign_up');
    SELECT 'saved' AS result, NULL AS clash;
END//

-- The signed-in member's own account: a new password (for the server account; `new_pw` for the row, as
-- sign_up keeps it), e-mail and telephone. Returns the rows changed (0 or 1).
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE update_own_account(IN new_password VARCHAR(256), IN new_pw VARCHAR(255),
                                               IN new_email VARCHAR(100), IN new_tel VARCHAR(50))
    SQL SECURITY DEFINER
BEGIN
    DECLARE num VARCHAR(30) DEFAULT member_number(SUBSTRING_INDEX(USER(), '@', 1));
    DECLARE member_rank SMALLINT;
    SELECT auth INTO member_rank FROM `@BASE@`.pharmacy WHERE id = num;
    IF num IS NULL OR member_rank IS NULL THEN
        SELECT 0 AS changed;
    ELSE
        UPDATE `@BASE@`.pharmacy SET pw = new_pw, email = new_email, tel = new_tel WHERE id = num;
        IF new_password IS NOT NULL AND new_password <> '' THEN
            SET @darvel_sql = CONCAT('ALTER USER ''m', num, '''@''%'' IDENTIFIED VIA ed25519 USING PASSWORD(',
                                     QUOTE(new_password), ')');
            PREPARE s FROM @darvel_sql;
            EXECUTE s;
            DEALLOCATE PREPARE s;
            SET @darvel_sql = NULL;
        END IF;
        SELECT 1 AS changed;
    END IF;
END//

-- The comment block of the signed-in member (name, address, telephone, the server's time, the text),
-- joined onto the thread of a post (`kind` 'rakid') or a job notice ('work'). A send is stored once:
-- `send_id` sent again finds it stored. Returns one row: 'stored', 'gone' (no such record) or 'long'
-- (the text is longer than a comment may be).
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE append_comment(IN kind VARCHAR(10), IN record_id VARCHAR(30),
                                           IN body MEDIUMTEXT, IN send_id VARCHAR(40))
    SQL SECURITY DEFINER
proc: BEGIN
    DECLARE who_name, who_adress VARCHAR(100);
    DECLARE who_tel VARCHAR(50);
    DECLARE block MEDIUMTEXT;
    DECLARE n INT DEFAULT 0;
    DECLARE crlf CHAR(2) DEFAULT CONCAT(CHAR(13), CHAR(10));
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    SELECT name, adress, tel INTO who_name, who_adress, who_tel FROM me;
    IF who_name IS NULL THEN
        SIGNAL SQLSTATE '42000' SET MESSAGE_TEXT = 'only a member comments', MYSQL_ERRNO = 1142;
    END IF;
    IF CHAR_LENGTH(body) > 4000 THEN
        SELECT 'long' AS result;
        LEAVE proc;
    END IF;
    START TRANSACTION;
    IF send_id IS NOT NULL AND EXISTS (SELECT 1 FROM comment_sends WHERE comment_sends.send_id = send_id) THEN
        COMMIT;
        SELECT 'stored' AS result;
        LEAVE proc;
    END IF;
    SET block = CONCAT(crlf, REPEAT('=', 33), crlf, TRIM(who_name), crlf,
                       DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s'), '  ', TRIM(who_adress), '   ', TRIM(who_tel),
                       crlf, body);
    IF kind = 'rakid' THEN
        UPDATE `@BASE@`.rakid SET detail = CONCAT(COALESCE(detail, ''), block) WHERE postid = record_id;
    ELSEIF kind = 'work' THEN
        UPDATE `@BASE@`.work SET detail = CONCAT(COALESCE(detail, ''), block) WHERE orderid = record_id;
    END IF;
    SET n = ROW_COUNT();
    IF n < 1 THEN
        ROLLBACK;
        SELECT 'gone' AS result;
        LEAVE proc;
    END IF;
    IF send_id IS NOT NULL THEN
        INSERT INTO comment_sends (send_id, sent_at) VALUES (send_id, NOW());
        -- A send is sent again within the minutes a reply takes to be missed; a week is plenty.
        DELETE FROM comment_sends WHERE sent_at < NOW() - INTERVAL 7 DAY LIMIT 100;
    END IF;
    COMMIT;
    SELECT 'stored' AS result;
END//

-- The control panel's changes to another account (the administrator's role only). Each finds the row by
-- its number and its name as listed, and returns the rows changed.
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE rename_pharmacy(IN num VARCHAR(30), IN old_name VARCHAR(100),
                                            IN new_name VARCHAR(100))
    SQL SECURITY DEFINER
BEGIN
    DECLARE n INT DEFAULT 0;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
    -- A name that another pharmacy's orders carry (orders are private, so the administrator's client
    -- cannot look) would give those orders to this one.
    IF EXISTS (SELECT 1 FROM `@BASE@`.orders WHERE name = new_name AND NOT name <=> TRIM(old_name)) THEN
        SELECT 0 AS changed;
    ELSE
    START TRANSACTION;
    UPDATE `@BASE@`.pharmacy SET name = new_name
    WHERE id = num AND BINARY id = BINARY num AND name <=> old_name;
    SET n = ROW_COUNT();
    -- Posts, job notices and orders carry their pharmacy's name as text, unless another account bears
    -- the old name too.
    IF n > 0 AND TRIM(old_name) <> '' AND NOT EXISTS (
            SELECT 1 FROM `@BASE@`.pharmacy WHERE name = TRIM(old_name) AND BINARY id <> BINARY num) THEN
        UPDATE `@BASE@`.rakid SET pharmacyname = new_name WHERE pharmacyname = TRIM(old_name);
        UPDATE `@BASE@`.work SET name = new_name WHERE name = TRIM(old_name);
        UPDATE `@BASE@`.orders SET name = new_name WHERE name = TRIM(old_name);
    END IF;
    COMMIT;
    SELECT n AS changed;
    END IF;
END//

CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE delete_pharmacy(IN num VARCHAR(30), IN old_name VARCHAR(100))
    SQL SECURITY DEFINER
BEGIN
    DECLARE n INT DEFAULT 0;
    DELETE FROM `@BASE@`.pharmacy WHERE id = num AND BINARY id = BINARY num AND name <=> old_name;
    SET n = ROW_COUNT();
    IF n > 0 AND num REGEXP '^[0-9]{1,29}$' THEN
        SET @darvel_sql = CONCAT('DROP USER IF EXISTS ''m', num, '''@''%''');
        PREPARE s FROM @darvel_sql;
        EXECUTE s;
        DEALLOCATE PREPARE s;
    END IF;
    SELECT n AS changed;
END//

-- A new password the administrator gives a member (also lifts the lock of too many failed tries).
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE reset_password(IN num VARCHAR(30), IN old_name VARCHAR(100),
                                           IN new_password VARCHAR(256), IN new_pw VARCHAR(255))
    SQL SECURITY DEFINER
BEGIN
    DECLARE member_rank SMALLINT DEFAULT NULL;
    SELECT auth INTO member_rank FROM `@BASE@`.pharmacy
    WHERE id = num AND BINARY id = BINARY num AND name <=> old_name;
    IF member_rank IS NULL THEN
        SELECT 0 AS changed;
    ELSE
        UPDATE `@BASE@`.pharmacy SET pw = new_pw WHERE id = num;
        CALL set_member_account(num, new_password, member_rank);
        FLUSH PRIVILEGES;
        SELECT 1 AS changed;
    END IF;
END//

-- While the move is open, the shared account gives a member whose stored password is a hash a server
-- account from the password they typed at sign-in (checked against that hash by the client first).
CREATE OR REPLACE DEFINER = @OWNER@ PROCEDURE move_member(IN num VARCHAR(30), IN new_password VARCHAR(256))
    SQL SECURITY DEFINER
BEGIN
    DECLARE member_rank SMALLINT DEFAULT NULL;
    DECLARE done INT DEFAULT 0;
    IF (SELECT open FROM move_state WHERE one = 1) = 1 THEN
        SELECT auth INTO member_rank FROM `@BASE@`.pharmacy WHERE id = num AND BINARY id = BINARY num;
        IF member_rank IS NOT NULL AND NOT EXISTS (
                SELECT 1 FROM mysql.global_priv WHERE User = CONCAT('m', num) AND Host = '%') THEN
            CALL set_member_account(num, new_password, member_rank);
            SET done = 1;
        END IF;
    END IF;
    SELECT done AS created;
END//

DELIMITER ;

-- Rights by role. A member reads the boards, the news, the flags, the drug list and the accounts' public
-- columns, and writes only their own posts, notices and orders; comments and the own account go through
-- the procedures. Each role holds the one below it.
CREATE ROLE IF NOT EXISTS darvel_member;
CREATE ROLE IF NOT EXISTS darvel_editor;
CREATE ROLE IF NOT EXISTS darvel_supervisor;
CREATE ROLE IF NOT EXISTS darvel_admin;
GRANT darvel_member TO darvel_editor;
GRANT darvel_editor TO darvel_supervisor;
GRANT darvel_supervisor TO darvel_admin;
GRANT darvel_member TO @OWNER@ WITH ADMIN OPTION;
GRANT darvel_editor TO @OWNER@ WITH ADMIN OPTION;
GRANT darvel_supervisor TO @OWNER@ WITH ADMIN OPTION;
GRANT darvel_admin TO @OWNER@ WITH ADMIN OPTION;

GRANT SELECT ON `@MEMBERS@`.pharmacy TO darvel_member;
GRANT SELECT ON `@MEMBERS@`.rakid TO darvel_member;
GRANT SELECT ON `@MEMBERS@`.work TO darvel_member;
GRANT SELECT ON `@MEMBERS@`.livenews TO darvel_member;
GRANT SELECT ON `@MEMBERS@`.control TO darvel_member;
GRANT SELECT ON `@MEMBERS@`.darveldrugs TO darvel_member;
GRANT SELECT, INSERT, DELETE ON `@MEMBERS@`.own_rakid TO darvel_member;
GRANT SELECT, INSERT, DELETE ON `@MEMBERS@`.own_work TO darvel_member;
GRANT SELECT, INSERT, DELETE ON `@MEMBERS@`.orders TO darvel_member;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.append_comment TO darvel_member;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.update_own_account TO darvel_member;

GRANT INSERT, DELETE ON `@MEMBERS@`.livenews TO darvel_editor;

GRANT DELETE ON `@MEMBERS@`.rakid TO darvel_supervisor;
GRANT DELETE ON `@MEMBERS@`.work TO darvel_supervisor;

GRANT UPDATE ON `@MEMBERS@`.control TO darvel_admin;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.rename_pharmacy TO darvel_admin;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.delete_pharmacy TO darvel_admin;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.reset_password TO darvel_admin;

-- The gate account, whose password every client carries: what the main window shows before sign-in
-- (flags, headlines), the accounts' public columns (the names a new account must not look like, a number
-- for a name typed at sign-in),
-- and the sign-up.
GRANT SELECT ON `@MEMBERS@`.control TO @GATE@;
GRANT SELECT ON `@MEMBERS@`.livenews TO @GATE@;
GRANT SELECT ON `@MEMBERS@`.pharmacy TO @GATE@;
GRANT SELECT (pharmacyname) ON `@MEMBERS@`.rakid TO @GATE@;
GRANT SELECT (name) ON `@MEMBERS@`.work TO @GATE@;
GRANT EXECUTE ON PROCEDURE `@MEMBERS@`.sign_up TO @GATE@;
