// The walk a pharmacist makes on a freshly installed client, through the real windows: the main window,
// the sign-in with the printed number, a post of a drug found in the drug lookup by its Arabic name, and
// the drug board that then lists it. The Linux suite runs it on the drug data file built from the open
// drug list; scripts/windows-test runs the Windows build of it under Wine, from the installed program's
// folder (its DLLs, plugins, fonts and drug data file) and through Wine's ODBC.
// DARVEL_WALK_SHOTS names a folder that receives a picture of each window on the way.
#include "accounts/password.h"
#include "accounts/sign_in_window.h"
#include "board/drug_board_window.h"
#include "core/connection.h"
#include "drugindex/drug_index.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "widgets/result_grid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#ifdef DRUGFILE_TOOL
#include "drugindex/real_list.h"
#endif

using namespace darvel;
using namespace Qt::StringLiterals;

namespace {
const QString kAccount = u"20001"_s;
const QString kPassword = u"nour2026"_s;
const QString kPharmacy = u"صيدلية النور الاختبارية"_s;
} // namespace

class TestClientWalk : public QObject {
    Q_OBJECT

    QString m_shots;
    QTemporaryDir m_dir;

    void shot(QWidget* w, const char* name) {
        QTest::qWait(300);
        if (!m_shots.isEmpty())
            QVERIFY(w->grab().save(m_shots + u'/' + QLatin1String(name) + u".png"_s));
    }

  private slots:
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        m_shots = qEnvironmentVariable("DARVEL_WALK_SHOTS");
#ifdef DRUGFILE_TOOL
        test::RealList list;
        const QString built = test::buildRealList(m_dir.filePath(u"KVB.Dll"_s), &list);
        QVERIFY2(built.isEmpty(), qPrintable(built));
        QVERIFY(QDir::setCurrent(m_dir.path()));
#endif
        QString error;
        QVERIFY2(LoadDrugFile(&error), qPrintable(error));
        // The member of the walk, with no post yet, and the service open.
        test::sql(u"DELETE FROM rakid WHERE pharmacyname = ?"_s, {kPharmacy});
        test::sql(u"DELETE FROM pharmacy WHERE id = ?"_s, {kAccount});
        test::sql(u"INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) "
                  "VALUES (?, ?, ?, 'walk@darvel.example', '0123456789', '20260101', 'القاهرة.شبرا', 0)"_s,
                  {kPharmacy, HashPassword(kPassword), kAccount});
        test::sql(u"DELETE FROM control"_s);
        test::sql(
            u"INSERT INTO control (pos, function, value) VALUES (1, 'Version', ?), (2, 'WriteStatus', 0), "
            "(3, 'ReadStatus', 0), (4, 'NewAccounts', 0)"_s,
            {kProgramVersion});
    }

    void walk() {
        FormMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        DARVEL_CHECKED(shot(&main, "1-main"));

        test::ScriptedResponder r;
        // Sign-in: the number printed in the picture, the membership number and the password.
        r.modalActions.push_back([&](QDialog* d) {
            auto* w = static_cast<FormSignin*>(d);
            d->show();
            test::child<QLineEdit>(d, u"tttAnswer"_s)->setText(w->expectedAnswer());
            test::child<QLineEdit>(d, u"tttCenterId"_s)->setText(kAccount);
            test::child<QLineEdit>(d, u"tttPassWord"_s)->setText(kPassword);
            shot(d, "2-signin");
            test::child<QPushButton>(d, u"Command1"_s)->click();
        });
        main.signIn();
        QCOMPARE(r.modalNames, QStringList{u"FormSignin"_s});
        QCOMPARE(r.messages, QStringList{u"Wel Come   \r\n"_s + kPharmacy});
        QCOMPARE(main.session().SessionId(), 20001.0);

        // A post of Panadol, found by its Arabic name in the drug lookup.
        r.clear();
        QString picked;
        r.modalActions.push_back([&](QDialog* post) {
            post->show();
            QTest::mouseDClick(test::child<QLineEdit>(post, u"tttDrugName"_s), Qt::LeftButton);
            picked = test::child<QLineEdit>(post, u"tttDrugName"_s)->text().trimmed();
            test::child<QLineEdit>(post, u"tttQuant"_s)->setText(u"3"_s);
            test::child<QLineEdit>(post, u"tttExpire"_s)->setText(u"202812"_s);
            shot(post, "4-post");
            test::child<QPushButton>(post, u"Command1"_s)->click();
        });
        r.modalActions.push_back([&](QDialog* lookup) {
            lookup->show();
            auto* text1 = test::child<QLineEdit>(lookup, u"Text1"_s);
            text1->setFocus();
            text1->setText(u"بنادول"_s); // Arabic, which QTest cannot type key by key
            QTest::keyClick(text1, Qt::Key_Down);
            // The list holds every name that sounds alike (BIENADOL first): down to the first Panadol.
            auto* list = test::child<QListView>(lookup, u"List1"_s);
            for (int row = 0; row < list->model()->rowCount(); ++row)
                if (list->model()->index(row, 0).data().toString().startsWith(u"PANADOL"_s)) {
                    list->setCurrentIndex(list->model()->index(row, 0));
                    break;
                }
            shot(lookup, "3-lookup");
            QTest::keyClick(list, Qt::Key_Return);
        });
        main.postDrug();
        QCOMPARE(r.modalNames, (QStringList{u"FormAddQuesFromEnUser"_s, u"FFFDS"_s}));
        QVERIFY2(picked.startsWith(u"PANADOL"_s), qPrintable(picked));
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(test::column(u"SELECT TRIM(drugname) FROM rakid WHERE pharmacyname = ?"_s, {kPharmacy}),
                 QStringList{picked});

        // The drug board lists the newest posts, the walk's among them.
        r.clear();
        QStringList listed;
        r.modalActions.push_back([&](QDialog* board) {
            board->show();
            static_cast<FormSearch*>(board)->searchNewest();
            listed = test::gridColumn(static_cast<FormSearch*>(board)->grid(), 1);
            shot(board, "5-board");
        });
        main.openDrugBoard();
        QCOMPARE(r.modalNames, QStringList{u"FormSearch"_s});
        QVERIFY2(std::any_of(listed.begin(), listed.end(),
                             [&](const QString& s) { return s.trimmed() == picked; }),
                 qPrintable(listed.mid(0, 10).join(u" | "_s)));

        // Quitting signs out and closes the connection.
        main.close();
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestClientWalk)
#include "test_client_walk.moc"
