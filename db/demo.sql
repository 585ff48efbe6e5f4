-- Demo rows for the private development server. Safe to load again: nothing is duplicated.
-- Accounts (membership number / password): members 20001 / nour2026, 20002 / amal2026, 20003 / salam2026,
-- 20004 / fath2026; news editor (level 5) 50001 / news2026; board supervisor (level 6) 60001 / board2026;
-- administrator (level 9) 90001 / admin2026.
SET NAMES utf8mb4;

INSERT IGNORE INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) VALUES
 ('صيدلية النور للأدوية', '$argon2id$v=19$m=65536,t=2,p=1$onq/4LAJ9C/HDxRMEaWmUg$KtHZpQ416zg0lzY7m0DX4Xbie/2aNZZEhXg86Hk/JSM',
  '20001', 'nour@example.com', '0100000001', '20260101', 'القاهرة.شبرا', 0),
 ('إدارة شبكة صيادلة مصر', '$argon2id$v=19$m=65536,t=2,p=1$G4eT3sL6o0P33KZBfngqJQ$3Rkws3drFmaaDs3pRvpKJA19TIX/HL0kQFGXYmVkqRE',
  '90001', 'admin@example.com', '0100000009', '20260101', 'الجيزة.حى الدقي', 9),
 ('صيدلية الرحمة بالمنصورة', '$argon2id$v=19$m=65536,t=2,p=1$b3UNkawvmLki6aZxQLtg1Q$z/uL8ubcmKUgOncGY6NHjEjM5vOTURkQbWbiHAdKicA',
  '50001', 'rahma@example.com', '0100000005', '20251115', 'الدقهلية.المنصورة', 5),
 ('صيدلية الحياة بطنطا', '$argon2id$v=19$m=65536,t=2,p=1$kX41bsz1G+jQa98nECFZIw$DttCJDZquPuLnYkwk+mk8y2r17yKzwef/daZsej3d1E',
  '60001', 'hayah@example.com', '0100000006', '20261120', 'الغربية.طنطا', 6),
 ('صيدلية الأمل بكفر الشيخ', '$argon2id$v=19$m=65536,t=2,p=1$6FhR1JurkuZtM4UBgk27Gg$VNTpRDj9OoedFWtFOljXBRANAi7mgKB7mZtOPHwvtoM',
  '20002', 'amal@example.com', '0100000002', '20261201', 'كفرالشيخ.دسوق', 0),
 ('صيدلية السلام بشبين الكوم', '$argon2id$v=19$m=65536,t=2,p=1$G/KShe2STf61siUgIdAGuw$eZLQT4U6rQB5I5+KJVfT5nimWIBENMCCzaTzgR9kpoo',
  '20003', 'salam@example.com', '0100000003', '20250610', 'المنوفية.شبين الكوم', 0),
 ('صيدلية الفتح بالإسكندرية', '$argon2id$v=19$m=65536,t=2,p=1$zJ69Nnl+Qy57OYFQMgUCHw$AZaaZuenoiHkXKc6jO13IHpBL5lEr/rYV6rZbC3An64',
  '20004', 'fath@example.com', '0100000004', '20240301', 'الاسكندرية.حي الجمرك', 0);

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
  SELECT 'PANADOL ADVANCE 500 MG 24 F.C.TABS.' AS drugname
  UNION ALL SELECT 'AUGMENTIN 1 GM 14 F.C.TABS.'
  UNION ALL SELECT 'CONGESTAL 20 TABS.'
  UNION ALL SELECT 'ANTINAL 200MG 24 CAPS.'
  UNION ALL SELECT 'BRUFEN 400 MG 30 TABS.'
) AS drugs
WHERE NOT EXISTS (SELECT 1 FROM darveldrugs);

-- Board posts of drugs named as the drug list names them (most names end in a dot); the first carries a
-- Latin line in its description and one comment.
INSERT IGNORE INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, expire, HaveNeed, detail) VALUES
 (1000000001, 'PANADOL ADVANCE 500 MG 24 F.C.TABS.', 46, 10, 'صيدلية النور للأدوية', '20261210', 'القاهرة.شبرا', '0100000001', '202712', 'I Have',
  CONCAT('عشر علب متاحة للتبادل', CHAR(13, 10 USING utf8mb4), 'PANADOL ADVANCE 500 MG 24 F.C.TABS.',
         CHAR(13, 10 USING utf8mb4), REPEAT('=', 33), CHAR(13, 10 USING utf8mb4), 'إدارة شبكة صيادلة مصر',
         CHAR(13, 10 USING utf8mb4), '2026-12-11 09:40:00', '  ', 'الجيزة.حى الدقي', '   ', '0100000009',
         CHAR(13, 10 USING utf8mb4), 'نحتاج ثلاث علب، هل ما زالت متاحة؟')),
 (1000000002, 'AUGMENTIN 1 GM 14 F.C.TABS.', 210, 3, 'صيدلية النور للأدوية', '20261211', 'القاهرة.شبرا', '0100000001', '202706', 'I Need', ''),
 (1000000003, 'BRUFEN 400 MG 30 TABS.', 78, 5, 'إدارة شبكة صيادلة مصر', '20261209', 'الجيزة.حى الدقي', '0100000009', '202801', 'I Have', 'صلاحية طويلة');

-- Job notices of both accounts, dated back from the day the rows are loaded, so that the newest-notices
-- search shows the first three; the first carries one comment.
INSERT IGNORE INTO work (orderid, name, date, adress, need, detail, tel, email) VALUES
 (2000000001, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE(), '%Y%m%d'), 'القاهرة.شبرا', 'مطلوب صيدلي للعمل',
  CONCAT('مطلوب صيدلي للعمل فترة مسائية من 4 الى 12، خبرة سنة على الاقل', CHAR(13, 10 USING utf8mb4),
         REPEAT('=', 33), CHAR(13, 10 USING utf8mb4), 'إدارة شبكة صيادلة مصر', CHAR(13, 10 USING utf8mb4),
         DATE_FORMAT(CURDATE(), '%Y-%m-%d 10:15:00'), '  ', 'الجيزة.حى الدقي', '   ', '0100000009',
         CHAR(13, 10 USING utf8mb4), 'يمكنك ايضا ارسال رقم الترخيص مع الطلب'),
  '0100000001', 'nour@example.com'),
 (2000000002, 'إدارة شبكة صيادلة مصر', DATE_FORMAT(CURDATE() - INTERVAL 1 DAY, '%Y%m%d'), 'الجيزة.حى الدقي',
  'لدي صيدليه للايجار', 'صيدلية مرخصة بالدقي للايجار، مساحة 60 مترا على شارع رئيسي', '0100000009',
  'admin@example.com'),
 (2000000003, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE() - INTERVAL 2 DAY, '%Y%m%d'), 'القاهرة.شبرا',
  'جاهز للعمل', 'صيدلي حديث التخرج جاهز للعمل صباحا في شبرا وما حولها', '0100000001', 'nour@example.com'),
 (2000000004, 'إدارة شبكة صيادلة مصر', DATE_FORMAT(CURDATE() - INTERVAL 6 DAY, '%Y%m%d'), 'الجيزة.حى الدقي',
  'مطلوب مدير', 'مطلوب مدير صيدلية بخبرة خمس سنوات لفرع جديد', '0100000009', 'admin@example.com'),
 (2000000005, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE() - INTERVAL 12 DAY, '%Y%m%d'), 'القاهرة.شبرا',
  'لدي صيدليه للبيع', 'صيدلية بكامل محتوياتها للبيع بسبب السفر', '0100000001', 'nour@example.com');

-- Orders: the member's order of today can still be withdrawn, the older one cannot.
INSERT IGNORE INTO orders (postid, drug, quant, name, date, adress, tel, agel, detail) VALUES
 (2000000001, 'CONGESTAL 20 TABS.', 12, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE(), '%Y%m%d'),
  'القاهرة.شبرا', '0100000001', '0', 'للتسليم قبل نهاية الاسبوع'),
 (2000000002, 'ANTINAL 200MG 24 CAPS.', 6, 'صيدلية النور للأدوية', DATE_FORMAT(CURDATE() - INTERVAL 10 DAY, '%Y%m%d'),
  'القاهرة.شبرا', '0100000001', '1', ''),
 (2000000003, 'PANADOL ADVANCE 500 MG 24 F.C.TABS.', 40, 'إدارة شبكة صيادلة مصر', DATE_FORMAT(CURDATE() - INTERVAL 2 DAY, '%Y%m%d'),
  'الجيزة.حى الدقي', '0100000009', '0', 'طلبية مجمعة للفرع');
