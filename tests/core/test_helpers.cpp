// Random ids, date checks, dates with dashes, the desktop helpers, the overwriting of passwords, the
// names told apart as look-alikes and the texts shown for what became of a write; no database needed.
#include "core/clock.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/failure_text.h"
#include "core/random_ids.h"
#include "core/secret_text.h"
#include "core/text.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace darvel;

// Each slot is a Qt Test case. A slot named x_data fills a table, and QTest then runs x once for
// each row, with QFETCH reading that row's columns by name. Only todayNumber changes shared state,
// and it puts the clock back before it returns.
class TestHelpers : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a text, a date kind as an int and the expected verdict. The year bounds hold
    // at both ends: 2007 and 2041 fail, while 2008 and 2040 pass. Kind 2 needs exactly eight
    // characters and kind 1 exactly six, so a day text checked as a month fails on its length
    // alone.
    void isValidDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("valid");
        QTest::newRow("day ok") << "20140106" << 2 << true;
        QTest::newRow("day year below 2008") << "20071231" << 2 << false;
        QTest::newRow("day year above 2040") << "20410101" << 2 << false;
        QTest::newRow("day month 13") << "20141301" << 2 << false;
        QTest::newRow("day 32") << "20140132" << 2 << false;
        QTest::newRow("day seven characters") << "2014016" << 2 << false;
        QTest::newRow("day bounds 2008 and 2040") << "20080101" << 2 << true;
        QTest::newRow("day 2040-12-31") << "20401231" << 2 << true;
        // Only upper bounds apply to month and day, so a day of 00 passes, and so does a month of
        // letters read as 0.
        QTest::newRow("day 00 has no lower bound") << "20140100" << 2 << true;
        QTest::newRow("day letters count as 0") << "2014ab01" << 2 << true;
        QTest::newRow("month ok") << "201406" << 1 << true;
        QTest::newRow("month 13") << "201413" << 1 << false;
        QTest::newRow("month five characters") << "20140" << 1 << false;
        QTest::newRow("month of a day text") << "20140106" << 1 << false;
        QTest::newRow("kind 0 anything") << "nonsense" << 0 << true;
        QTest::newRow("kind 3 empty") << "" << 3 << true;
        QTest::newRow("empty day") << "" << 2 << false;
    }
    void isValidDate() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, valid);
        // Any, Month and Day are kinds 0, 1 and 2; a kind of no other value is never checked either.
        QCOMPARE(IsValidDate(text, DateKind(kind)), valid);
    }

    // DateWithDashes puts a dash after the fourth and the sixth character without checking the
    // length. "2014" has empty month and day slices and gives "2014--", and the empty text gives
    // "--".
    void dateWithDashes_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("full") << "20141203"
                              << "2014-12-03";
        QTest::newRow("short text keeps what exists") << "2014"
                                                      << "2014--";
        QTest::newRow("empty") << ""
                               << "--";
    }
    void dateWithDashes() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(DateWithDashes(in), out);
    }

    // Fixing the clock makes the result certain: 3 Dec 2014 reads as 2014*10000 + 12*100 + 3 =
    // 20141203, and the time of day plays no part.
    void todayNumber() {
        setFixedNow(QDateTime(QDate(2014, 12, 3), QTime(9, 0)));
        QCOMPARE(TodayNumber(), 20141203.0);
        // A null QDateTime hands the real clock back, so later cases never see the fixed day.
        setFixedNow(QDateTime());
    }

    // LeadingNumber reads the number at the start after blanks, stops at the first character that
    // cannot continue it, and gives 0 when no number starts the text. For example, "1.2.3" stops
    // at the second point and gives 1.2, and "2e" has no exponent digits, so the e is dropped and
    // the result is 2.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("trailing words") << "12 boxes" << 12.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("decimal") << " 12.5x" << 12.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("sign") << "-3" << -3.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("bare e") << "2e" << 2.0;
        // Both Arabic-Indic digit sets count as their ASCII values and may be mixed in one number.
        // The Arabic decimal separator works as a point.
        QTest::newRow("arabic-indic digits") << "٤٦" << 46.0;
        QTest::newRow("eastern arabic-indic digits") << "۳ علب" << 3.0;
        QTest::newRow("arabic decimal separator") << "١٢٫٥" << 12.5;
        QTest::newRow("digit sets mixed") << "2٠۰1" << 2001.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    // TypedNumber tells "no number" apart from zero. Letters, blanks, a lone sign, or digits that
    // come only after letters give an empty optional, while "0" holds a value. The value column is
    // read only on rows where number is true.
    void typedNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("ascii") << "12 boxes" << true << 12.0;
        QTest::newRow("arabic-indic") << " ٣" << true << 3.0;
        QTest::newRow("eastern arabic-indic with separator") << "۴۶٫۵" << true << 46.5;
        QTest::newRow("zero is a number") << "0" << true << 0.0;
        QTest::newRow("letters") << "ثلاثة" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("digits after letters") << "abc 12" << false << 0.0;
    }
    void typedNumber() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> typed = TypedNumber(text);
        QCOMPARE(typed.has_value(), number);
        // has_value is checked first, so the dereference below runs only on rows that hold a
        // number.
        if (number)
            QCOMPARE(*typed, value);
    }

    // Only digits are mapped to ASCII, and Arabic and Latin letters stay where they are.
    void asciiDigits() {
        QCOMPARE(AsciiDigits(u"٢٠٠٠١"), QStringLiteral("20001"));
        QCOMPARE(AsciiDigits(u"۸۱"), QStringLiteral("81"));
        QCOMPARE(AsciiDigits(u"صيدلية ١٩ abc"), QStringLiteral("صيدلية 19 abc"));
    }

    // NumberText prints with no exponent and no trailing zeros. The top of the random id range
    // stays whole, and 12.5 keeps its one decimal.
    void numberText() {
        QCOMPARE(NumberText(20140106), QStringLiteral("20140106"));
        QCOMPARE(NumberText(39999999996.0), QStringLiteral("39999999996"));
        QCOMPARE(NumberText(12.5), QStringLiteral("12.5"));
        QCOMPARE(NumberText(0), QStringLiteral("0"));
    }

    // Each draw must be whole and lie in 0..39999999996. The QSet drops duplicates, so a size of
    // 1000 proves there was no repeat in this run.
    void randomIdsStayInRangeAndDiffer() {
        QSet<double> seen;
        for (int i = 0; i < 1000; ++i) {
            const double id = NewRandomId();
            QVERIFY(id >= 0 && id <= 39999999996.0);
            QCOMPARE(id, std::floor(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 1000);
    }

    // More than 10 distinct values over 500 draws shows the output varies, without asking for an
    // even spread over 0..99.
    void randomDigits() {
        QSet<double> seen;
        for (int i = 0; i < 500; ++i) {
            const double d = RandomDigits(2);
            QVERIFY(d >= 0 && d <= 99 && d == std::floor(d));
            seen.insert(d);
        }
        QVERIFY(seen.size() > 10);
    }

    // An existing empty file is accepted, while a missing path and a folder are refused.
    void fileCanBeOpened() {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(FileCanBeOpened(empty));
        QVERIFY(!FileCanBeOpened(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!FileCanBeOpened(dir.path()));
#ifndef _WIN32
        // A pipe is refused at once, before anything could wait for a writer.
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!FileCanBeOpened(pipe));
        // The root user can open a file whatever its permissions, so the case of a file without
        // read permission runs only for other users. Setting only WriteOwner takes read permission
        // away.
        if (geteuid() != 0) {
            const QString locked = dir.filePath(QStringLiteral("locked"));
            QFile l(locked);
            QVERIFY(l.open(QIODevice::WriteOnly));
            l.close();
            QFile::setPermissions(locked, QFile::WriteOwner);
            QVERIFY(!FileCanBeOpened(locked));
        }
#endif
    }

    // Both a file: address and a bare program path give 0 back.
    void openInBrowserRefusesNonWebAddresses() {
        QCOMPARE(OpenInBrowser(QStringLiteral("file:///etc/passwd")), qint16(0));
        QCOMPARE(OpenInBrowser(QStringLiteral("/usr/bin/xterm")), qint16(0));
    }

    // The whole allocation is overwritten: the characters, the room left before them by text removed
    // at the front, and the spare room after them. A copy sharing the buffer shows it.
    void wipeTextOverwritesTheWholeBuffer() {
        QString text = QString::fromLatin1("front-secret");
        // Reserving makes room after the text, so the later append and chop leave spare space at
        // the end.
        text.reserve(64);
        text.remove(0, 6); // "secret", after room that still holds "front-"
        text.append(QStringLiteral("-tail"));
        text.chop(5); // "secret", before room that still holds "-tail"
        // Both checks guard the setup. Without free space on both sides, the loop below would
        // never reach the parts of the buffer outside the characters.
        QVERIFY(text.data_ptr().freeSpaceAtBegin() > 0);
        QVERIFY(text.data_ptr().freeSpaceAtEnd() > 0);
        // Through implicit sharing, the copy holds the same buffer and keeps it alive after
        // WipeText nulls text.
        QString copy = text;
        // The offset and the capacity are taken before the wipe, because together they give the
        // start and the length of the whole allocation.
        const qsizetype before = copy.data_ptr().freeSpaceAtBegin();
        const qsizetype capacity = copy.data_ptr().constAllocatedCapacity();
        WipeText(text);
        QVERIFY(text.isNull());
        // Stepping back from the first character by the free space at the start reaches the start
        // of the allocation, and every QChar up to the capacity must be zero.
        const QChar* start = copy.constData() - before;
        for (qsizetype i = 0; i < capacity; ++i)
            QVERIFY2(start[i].isNull(), qPrintable(QString::number(i)));
    }

    // The layout is the same as in the text case, but in bytes. The guard must still null the
    // bytes and zero the whole allocation when its scope is left by an exception.
    void wipedOnExitOverwritesTheBytesOnEveryWayOut() {
        QByteArray bytes("front-secret");
        bytes.reserve(64);
        bytes.remove(0, 6);
        bytes.append("-tail");
        bytes.chop(5);
        QVERIFY(bytes.data_ptr().freeSpaceAtBegin() > 0);
        QByteArray copy = bytes;
        const qsizetype before = copy.data_ptr().freeSpaceAtBegin();
        const qsizetype capacity = copy.data_ptr().constAllocatedCapacity();
        try {
            const WipedOnExit wipe(bytes);
            throw 1; // a failure on the way: the bytes go all the same
        } catch (int) {
        }
        // This is checked after the catch, by which time stack unwinding has run the guard's
        // destructor.
        QVERIFY(bytes.isNull());
        const char* start = copy.constData() - before;
        for (qsizetype i = 0; i < capacity; ++i)
            QVERIFY2(start[i] == 0, qPrintable(QString::number(i)));
    }

    // Characters the program does not own are never written (a literal lives in read-only memory).
    void wipeLeavesDataItDoesNotOwn() {
        // Wiping a literal only nulls the variable. A fresh literal still equals the same Latin-1
        // text, so its static characters were not written.
        QString literal = QStringLiteral("literal");
        WipeText(literal);
        QVERIFY(literal.isNull());
        QCOMPARE(QStringLiteral("literal"), QString::fromLatin1("literal"));
        // fromRawData wraps the array without copying it, so the array itself must still read
        // "raw" after the wipe.
        const QChar raw[] = {u'r', u'a', u'w'};
        QString onRaw = QString::fromRawData(raw, 3);
        WipeText(onRaw);
        QCOMPARE(QString(raw, 3), QStringLiteral("raw"));
    }

    // Two names look alike when a reader can take one for the other: the same letters in another case,
    // with invisible marks or other blanks, in a look-alike script, or in the Arabic spellings people
    // mix up. Names that differ to the eye stay apart.
    void lookAlikeNames_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("alike");
        const QString nour = QStringLiteral("Nour Pharmacy Cairo");
        const QString rahma = QStringLiteral("صيدلية الرحمة الكبرى");
        QTest::newRow("letter case") << nour << QStringLiteral("NOUR pharmacy CAIRO") << true;
        // The right-to-left mark and the zero-width space vanish from the fold, and a no-break
        // space or a doubled blank comes out the same as one plain blank.
        QTest::newRow("right-to-left mark at the end") << nour << nour + QChar(0x200F) << true;
        QTest::newRow("zero-width space inside")
            << nour << QStringLiteral("Nour Phar\u200Bmacy Cairo") << true;
        QTest::newRow("no-break space and two blanks")
            << nour << QStringLiteral("Nour\u00A0Pharmacy  Cairo") << true;
        // Cyrillic letters drawn like Latin ones fold to the same form as the Latin letters.
        QTest::newRow("a Cyrillic a in a Latin name")
            << nour << QStringLiteral("Nour Ph\u0430rmacy Cairo") << true;
        QTest::newRow("Cyrillic o and e")
            << QStringLiteral("Hope Pharmacy") << QStringLiteral("H\u043Ep\u0435 Pharmacy") << true;
        QTest::newRow("tatweel inside a word") << rahma << QStringLiteral("صيدلـــية الرحمة الكبرى") << true;
        QTest::newRow("alef maqsura for yeh")
            << QStringLiteral("صيدلية مصطفي") << QStringLiteral("صيدلية مصطفى") << true;
        QTest::newRow("heh for ta marbuta") << rahma << QStringLiteral("صيدليه الرحمه الكبرى") << true;
        QTest::newRow("hamza on the alef")
            << QStringLiteral("صيدلية احمد") << QStringLiteral("صيدلية أحمد") << true;
        QTest::newRow("diacritics") << rahma << QStringLiteral("صَيدلية الرَّحمة الكبرى") << true;
        // The last three rows keep apart names that differ by a word, a letter or a digit, so the
        // fold must not hide real differences.
        QTest::newRow("another word") << nour << QStringLiteral("Nour Pharmacy Giza") << false;
        QTest::newRow("another Arabic letter") << rahma << QStringLiteral("صيدلية الرحمة الصغرى") << false;
        QTest::newRow("another number")
            << QStringLiteral("Nour Pharmacy 12") << QStringLiteral("Nour Pharmacy 13") << false;
    }
    void lookAlikeNames() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, alike);
        // Look-alike means equal folded forms, so this case pins down FoldedName itself.
        QCOMPARE(FoldedName(first) == FoldedName(second), alike);
    }

    // A copy still held elsewhere (the session's password shown in a box) is only let go of.
    // Every outcome a store answers with has its own words, exactly these: a changed message fails here.
    void outcomeTexts_data() {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        // Texts are compared exactly, including the doubled blank in the no-row text.
        QTest::newRow("done") << Outcome::Done << QStringLiteral("تمت العملية بنجاح");
        QTest::newRow("no row") << Outcome::NoRow
                                << QStringLiteral("لا يمكن اتمام طلبك ربما  لخطأ في تكوين المدخل");
        QTest::newRow("record gone")
            << Outcome::RecordGone
            << QStringLiteral("لم يعد هذا الطلب موجودا على السيرفر، ربما حذفه صاحبه، ولم يرسل تعليقك");
        QTest::newRow("thread full")
            << Outcome::ThreadFull
            << QStringLiteral("اصبحت التعليقات على هذا الطلب اطول مما يقبله السيرفر، ولم يرسل تعليقك");
        QTest::newRow("connection lost")
            << Outcome::ConnectionLost << QStringLiteral("تم قطع الاتصال بالسرفر يمكنك متابعة مرة اخري");
        QTest::newRow("record busy")
            << Outcome::RecordBusy
            << QStringLiteral(
                   "السجل مشغول الان بتعديل اخر على السيرفر ولم يتم طلبك، حاول مرة اخري بعد لحظات");
        QTest::newRow("server too slow")
            << Outcome::ServerTooSlow
            << QStringLiteral("لم ينته السيرفر من طلبك في الوقت المسموح ولم يتم، حاول مرة اخري بعد قليل");
        QTest::newRow("write conflict")
            << Outcome::WriteConflict
            << QStringLiteral("تعارض طلبك مع تعديل اخر في نفس اللحظة ولم يتم، حاول مرة اخري");
        QTest::newRow("too large") << Outcome::TooLargeForServer
                                   << QStringLiteral("النص اكبر مما يقبله السيرفر ولم يحفظ");
        QTest::newRow("too long") << Outcome::TooLongForColumn
                                  << QStringLiteral("النص اطول مما يتسع له مكانه في قاعدة البيانات ولم يحفظ");
        QTest::newRow("already stored")
            << Outcome::AlreadyStored << QStringLiteral("هذه البيانات مسجلة من قبل ولم تحفظ مرة ثانية");
        QTest::newRow("refused") << Outcome::ServerRefused
                                 << QStringLiteral("رفض السيرفر تنفيذ طلبك ولم يتم");
        QTest::newRow("unconfirmed")
            << Outcome::WriteUnconfirmed
            << QStringLiteral(
                   "انقطع الاتصال بالسيرفر قبل ان يؤكد الحفظ، اعد الارسال عند عودة الاتصال ولن يحفظ مرتين");
    }
    void outcomeTexts() {
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QCOMPARE(OutcomeText(outcome), text);
    }

    // DropText nulls its argument without writing to the shared buffer, since kept still reads
    // "passpass". PrivateCopy gives equal text in a buffer of its own, and SharesBuffer tells that
    // apart from a plain copy, which does share.
    void dropTextKeepsWhatAnotherHolds() {
        const QString kept = QString::fromLatin1("passpass");
        QString copy = kept;
        DropText(copy);
        QVERIFY(copy.isNull());
        QCOMPARE(kept, QStringLiteral("passpass"));
        const QString own = PrivateCopy(kept);
        QCOMPARE(own, kept);
        QVERIFY(!SharesBuffer(own, kept));
        QVERIFY(SharesBuffer(QString(kept), kept));
    }
};

QTEST_MAIN(TestHelpers)
#include "test_helpers.moc"
