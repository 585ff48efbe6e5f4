// darvel-screenshots --out DIR --drugfile KVB.Dll --port PORT
// Opens the board, the posting window, the date dialog, the drug lookup, the job board, the order
// lookup and the main window over the demo database of a private server, as a signed-in member uses
// them, and saves a picture of each into DIR. Adds 200 posts of drugs from the drug file to the board
// first, so that the board's header can be seen after scrolling to the end of a long result.
#include "accounts/session.h"
#include "board/board_store.h"
#include "board/drug_board_window.h"
#include "board/drug_post_window.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/settings.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "jobs/job_board_window.h"
#include "orders/order_lookup_window.h"
#include "shell/main_window.h"
#include "widgets/date_dialog.h"
#include "widgets/result_grid.h"
#include "widgets/window_facade.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>
#include <cstdio>
#include <deque>

using namespace darvel;

namespace {

// Answers the windows' prompts from a queue and prints their messages; nothing is shown modally.
class Answers : public ui::Responder {
  public:
    std::deque<QString> inputs;
    void message(const QString& text, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override {
        if (inputs.empty())
            return QString();
        QString s = inputs.front();
        inputs.pop_front();
        return s;
    }
    int showModal(QDialog*) override { return 0; }
};

// Lets the window be drawn and laid out on the display.
void settle(int ms = 400) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

QString outDir;
int failures = 0;

bool save(QWidget* w, const QString& name) {
    settle();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Posts of the first 200 drugs of the drug file, from another demo pharmacy.
int addPosts() {
    const DrugTable& table = DrugTableData();
    int added = 0;
    for (int n = 1; n <= 200; ++n) {
        NewPost post;
        post.drugname = TrimText(table.tradeName(n));
        post.price = DrugPriceText(table.price(n));
        post.quant = QString::number(1 + n % 9);
        post.pharmacyname = QStringLiteral("صيدلية الأمل بكفر الشيخ");
        post.date = NumberText(TodayNumber());
        post.adress = QStringLiteral("كفرالشيخ.دسوق");
        post.tel = QStringLiteral("0100000002");
        post.expire = QString::number(202700 + 1 + n % 12);
        post.haveNeed = n % 3 ? QStringLiteral("I Have") : QStringLiteral("I Need");
        post.detail = n % 2 ? QStringLiteral("متاح للتبادل مع ادوية البرد") : QString();
        if (PublishPost(Conn(), post) == PublishResult::Published)
            ++added;
    }
    return added;
}

int lastPostRow(const ResultGrid* grid) {
    int row = grid->rowCount() - 1;
    while (row > 1 && grid->textMatrix(row, 9).isEmpty())
        --row;
    return row;
}

void clickRow(ResultGrid* grid, int row) {
    grid->setCurrentRow(row);
    emit grid->cellClicked();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the program itself starts.
    QApplication::setApplicationName(QStringLiteral("Darvel"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPointSize(10);
    QApplication::setFont(font);

    QCommandLineParser args;
    args.addOption({QStringLiteral("out"), QStringLiteral("folder for the pictures"), QStringLiteral("DIR")});
    args.addOption(
        {QStringLiteral("drugfile"), QStringLiteral("the drug data file"), QStringLiteral("FILE")});
    args.addOption(
        {QStringLiteral("port"), QStringLiteral("port of the private server"), QStringLiteral("PORT")});
    args.process(app);
    outDir = args.value(QStringLiteral("out"));
    if (outDir.isEmpty() || !QDir().mkpath(outDir)) {
        std::fprintf(stderr, "no folder for the pictures (--out)\n");
        return 2;
    }
    QString error;
    if (!LoadDrugFileFrom(args.value(QStringLiteral("drugfile")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = args.value(QStringLiteral("port")).toInt();
    appSettings() = s;
    error = ConnectDatabase();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Answers answers;
    ui::setResponder(&answers);
    // The demo member 20001.
    Session member;
    member.id = QStringLiteral("20001");
    member.name = QStringLiteral("صيدلية النور للأدوية");
    member.adress = QStringLiteral("القاهرة.شبرا");
    member.tel = QStringLiteral("0100000001");
    std::fprintf(stderr, "%d posts added\n", addPosts());

    {
        // The board: every post (a search by part of a pharmacy name that all of them hold), the demo post
        // with an Arabic description and a comment opened in the panel.
        FormSearch board(member);
        board.show();
        settle();
        answers.inputs.push_back(QStringLiteral("صيدلية"));
        board.searchPharmacist();
        ResultGrid* grid = board.grid();
        const int demo = FindRowByKey(grid, 9, QStringLiteral("1000000001"));
        if (demo > 0) {
            clickRow(grid, demo);
            grid->scrollTo(grid->model()->index(demo, 1), QAbstractItemView::PositionAtCenter);
        }
        save(&board, QStringLiteral("board-posts"));
        // The last posts of the result at the bottom of the grid: the header is still above them.
        const int last = lastPostRow(grid);
        grid->scrollTo(grid->model()->index(last, 1), QAbstractItemView::PositionAtBottom);
        save(&board, QStringLiteral("board-header-at-the-last-post"));
        std::fprintf(stderr, "board rows: %d\n", grid->rowCount());
    }
    {
        FormAddQuesFromEnUser post(member);
        post.show();
        // A drug of the list, as the lookup window leaves it picked.
        int n = 1;
        for (int i = 1; i <= DrugTableData().searchable(); ++i)
            if (DrugTableData().tradeName(i).startsWith(QLatin1String("BRUFEN 400 MG 30 TABS."))) {
                n = i;
                break;
            }
        post.findChild<QLineEdit*>(QStringLiteral("tttDrugName"))->setText(DrugTradeNameField(n));
        post.findChild<QLineEdit*>(QStringLiteral("tttDrugName"))->setCursorPosition(0);
        post.findChild<QLineEdit*>(QStringLiteral("tttPrice"))->setText(DrugPriceText(DrugPrice(n)));
        post.findChild<QLineEdit*>(QStringLiteral("tttQuant"))->setText(QStringLiteral("2"));
        post.findChild<QLineEdit*>(QStringLiteral("tttExpire"))->setText(QStringLiteral("202709"));
        post.findChild<QPlainTextEdit*>(QStringLiteral("tttDetail"))
            ->setPlainText(QStringLiteral("علبتان متاحتان للتبادل\n") + TrimText(DrugTradeNameField(n)) +
                           QStringLiteral("\nالتسليم في شبرا"));
        save(&post, QStringLiteral("posting-window"));
    }
    {
        FFFDay day(DateKind::Month);
        day.show();
        save(&day, QStringLiteral("date-dialog"));
    }
    {
        // A price left in the price box while a trade name is typed: the box is marked.
        FFFDS lookup;
        lookup.show();
        settle();
        lookup.findChild<QLineEdit*>(QStringLiteral("TextPrice"))->setText(QStringLiteral("46"));
        lookup.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("pana"));
        lookup.selectListRow(0);
        save(&lookup, QStringLiteral("drug-lookup-price-mark"));
    }
    {
        FormWorkReader jobs(member);
        jobs.show();
        settle();
        jobs.searchMine();
        clickRow(jobs.grid(), 1);
        save(&jobs, QStringLiteral("job-board"));
    }
    {
        FormOrederSearch orders(member);
        orders.show();
        settle();
        orders.searchMyOrders();
        clickRow(orders.grid(), 1);
        save(&orders, QStringLiteral("order-lookup"));
    }
    {
        FormMain main;
        main.show();
        save(&main, QStringLiteral("main-window"));
    }
    ui::setResponder(nullptr);
    return failures == 0 ? 0 : 1;
}
