-- Tables of the shared pharmacists' database. Safe to run again: nothing is dropped.
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS pharmacy (
    name     VARCHAR(100) NOT NULL DEFAULT '',
    pw       VARCHAR(255) NOT NULL DEFAULT '',
    id       VARCHAR(30)  NOT NULL,
    email    VARCHAR(100) NOT NULL DEFAULT '',
    tel      VARCHAR(50)  NOT NULL DEFAULT '',
    joindate VARCHAR(8)   NOT NULL DEFAULT '',
    adress   VARCHAR(100) NOT NULL DEFAULT '',
    auth     SMALLINT     NOT NULL DEFAULT 0,
    UNIQUE KEY pharmacy_id (id),
    -- One account per name as the server compares names (letter case, accents, invisible marks, blanks
    -- at the end), also when two sign up at once and across the nodes of a cluster: posts, notices and
    -- orders belong to a pharmacy by its name. The client refuses the other look-alikes itself.
    UNIQUE KEY pharmacy_name (name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS rakid (
    postid       BIGINT       NOT NULL,
    drugname     VARCHAR(200) NOT NULL DEFAULT '',
    price        DOUBLE       NOT NULL DEFAULT 0,
    quant        DOUBLE       NOT NULL DEFAULT 0,
    pharmacyname VARCHAR(100) NOT NULL DEFAULT '',
    date         VARCHAR(8)   NOT NULL DEFAULT '',
    adress       VARCHAR(100) NOT NULL DEFAULT '',
    tel          VARCHAR(50)  NOT NULL DEFAULT '',
    expire       VARCHAR(20)  NOT NULL DEFAULT '',
    HaveNeed     VARCHAR(10)  NOT NULL DEFAULT '',
    detail       MEDIUMTEXT,
    UNIQUE KEY rakid_postid (postid),
    -- One post per drug and pharmacy, also under READ COMMITTED and across the nodes of a cluster.
    UNIQUE KEY rakid_pharmacy_drug (pharmacyname, drugname),
    KEY rakid_date (date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS work (
    orderid BIGINT       NOT NULL,
    name    VARCHAR(100) NOT NULL DEFAULT '',
    date    VARCHAR(8)   NOT NULL DEFAULT '',
    adress  VARCHAR(100) NOT NULL DEFAULT '',
    need    VARCHAR(100) NOT NULL DEFAULT '',
    detail  MEDIUMTEXT,
    tel     VARCHAR(50)  NOT NULL DEFAULT '',
    email   VARCHAR(100) NOT NULL DEFAULT '',
    UNIQUE KEY work_orderid (orderid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS orders (
    postid BIGINT       NOT NULL,
    drug   VARCHAR(200) NOT NULL DEFAULT '',
    quant  DOUBLE       NOT NULL DEFAULT 0,
    name   VARCHAR(100) NOT NULL DEFAULT '',
    date   VARCHAR(8)   NOT NULL DEFAULT '',
    adress VARCHAR(100) NOT NULL DEFAULT '',
    tel    VARCHAR(50)  NOT NULL DEFAULT '',
    agel   VARCHAR(50)  NOT NULL DEFAULT '',
    detail MEDIUMTEXT,
    UNIQUE KEY orders_postid (postid),
    -- One order per drug and pharmacy, as for the posts.
    UNIQUE KEY orders_name_drug (name, drug)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS livenews (
    date   VARCHAR(8)   NOT NULL DEFAULT '',
    title  VARCHAR(255) NOT NULL DEFAULT '',
    detail MEDIUMTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The client reads the four flags by position, so the rows must come back in the order
-- Version, WriteStatus, ReadStatus, NewAccounts: the invisible ordered key holds that order.
CREATE TABLE IF NOT EXISTS control (
    pos      TINYINT     NOT NULL DEFAULT 0 INVISIBLE,
    function VARCHAR(30) NOT NULL,
    value    DOUBLE      NOT NULL DEFAULT 0,
    PRIMARY KEY (pos),
    UNIQUE KEY control_function (function)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS darveldrugs (
    drugname VARCHAR(200) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
