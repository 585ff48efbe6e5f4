-- Demo rows for the private development server. Safe to load again: nothing is duplicated.
-- Accounts (membership number / password): member 20001 / nour2026, administrator 90001 / admin2026.
SET NAMES utf8mb4;

INSERT IGNORE INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) VALUES
 ('صيدلية النور للأدوية', '$argon2id$v=19$m=65536,t=2,p=1$onq/4LAJ9C/HDxRMEaWmUg$KtHZpQ416zg0lzY7m0DX4Xbie/2aNZZEhXg86Hk/JSM',
  '20001', 'nour@example.com', '0100000001', '20260101', 'القاهرة.شبرا', 0),
 ('إدارة شبكة صيادلة مصر', '$argon2id$v=19$m=65536,t=2,p=1$G4eT3sL6o0P33KZBfngqJQ$3Rkws3drFmaaDs3pRvpKJA19TIX/HL0kQFGXYmVkqRE',
  '90001', 'admin@example.com', '0100000009', '20260101', 'الجيزة.حى الدقي', 9);

INSERT IGNORE INTO control (pos, function, value) VALUES
 (1, 'Version', 2), (2, 'WriteStatus', 0), (3, 'ReadStatus', 0), (4, 'NewAccounts', 0);

INSERT INTO livenews (date, title, detail)
SELECT * FROM (
  SELECT '20261201' AS date, 'مرحبا بكم في شبكة تبادل الادوية' AS title,
         'يمكنك الان نشر ما لديك من ادوية فائضة والبحث عما تحتاجه صيدليتك.' AS detail
  UNION ALL SELECT '20261205', 'طلبيات جماعية جديدة هذا الشهر', 'اطلب مع زملائك لتحصل على افضل سعر.'
  UNION ALL SELECT '20261210', 'صيانة مجدولة يوم الجمعة', 'قد تتوقف الخدمة لمدة ساعة صباح الجمعة.'
) AS news
WHERE NOT EXISTS (SELECT 1 FROM livenews);

INSERT INTO darveldrugs (drugname)
SELECT * FROM (
  SELECT 'PANADOL 500MG 24 TABS' AS drugname
  UNION ALL SELECT 'AUGMENTIN 1GM 14 TABS'
  UNION ALL SELECT 'CONGESTAL 20 TABS'
  UNION ALL SELECT 'ANTINAL 24 CAPS'
  UNION ALL SELECT 'BRUFEN 400MG 30 TABS'
) AS drugs
WHERE NOT EXISTS (SELECT 1 FROM darveldrugs);

INSERT IGNORE INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, expire, HaveNeed, detail) VALUES
 (1000000001, 'PANADOL 500MG 24 TABS', 27, 10, 'صيدلية النور للأدوية', '20261210', 'القاهرة.شبرا', '0100000001', '202712', 'I Have', 'عشر علب متاحة للتبادل'),
 (1000000002, 'AUGMENTIN 1GM 14 TABS', 96, 3, 'صيدلية النور للأدوية', '20261211', 'القاهرة.شبرا', '0100000001', '202706', 'I Need', ''),
 (1000000003, 'BRUFEN 400MG 30 TABS', 45, 5, 'إدارة شبكة صيادلة مصر', '20261209', 'الجيزة.حى الدقي', '0100000009', '202801', 'I Have', 'صلاحية طويلة');

-- Orders: the member's order of today can still be withdrawn, the older one cannot.
INSERT IGNORE INTO orders (postid, drug, quant, name, date, adress, tel, agel, detail) VALUES
 (2000000001, 'CONGESTAL 20 TABS', 12, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE(), '%Y%m%d'),
  'القاهرة.شبرا', '0100000001', '0', 'للتسليم قبل نهاية الاسبوع'),
 (2000000002, 'ANTINAL 24 CAPS', 6, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE() - INTERVAL 10 DAY, '%Y%m%d'),
  'القاهرة.شبرا', '0100000001', '1', ''),
 (2000000003, 'PANADOL 500MG 24 TABS', 40, 'إدارة شبكة صيادلة مصر', DATE_FORMAT(CURDATE() - INTERVAL 2 DAY, '%Y%m%d'),
  'الجيزة.حى الدقي', '0100000009', '0', 'طلبية مجمعة للفرع');
