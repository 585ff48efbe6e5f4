#pragma once
// What the drug board and the job board do alike with the record shown in their detail panel: send a
// comment on it, and withdraw it.

#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace darvel {

class ClickableLabel;
class ResultGrid;

// The comment part of a detail panel: the record's thread (read-only), the box a comment is written in
// under its caption, and the label that sends it (control names tttDetail, Label2, tttAdd, Label1).
struct CommentWidgets {
    QPlainTextEdit* thread;
    QLabel* caption;
    QPlainTextEdit* typed;
    ClickableLabel* send;
};
CommentWidgets MakeCommentWidgets(QWidget* parent);

// A comment on the record shown: the boxes it goes through, where the record is kept, and who writes.
struct PanelComment {
    QPlainTextEdit* typed;  // the comment being written
    QPlainTextEdit* thread; // the record's thread as shown
    QLabel* status;         // the outcome of the last send
    QString table;
    QString keyColumn;
    double key = 0;        // 0: no record is shown
    QString* storedThread; // the record's thread as stored; receives the thread after the send
    QString name, adress, tel;
};
// The checks (connection, at least four characters without the blanks around them, the length bound,
// a record), the notice that the comment is on its way, the append on the server, and the panel showing
// the thread as stored; the comment box is emptied only when the comment was stored.
void SendPanelComment(const PanelComment& c);

// The checks (a row chosen, a record loaded, the pharmacist's right), the deletion, its message, and
// the grid row that holds the record's key (column `keyColumn`) removed, wherever the arrow keys or a
// sort have moved the current row. True when the record was withdrawn: the caller clears its panel.
bool WithdrawShownRecord(ResultGrid* grid, int keyColumn, double key, bool allowed,
                         const std::function<qint64()>& withdraw);

} // namespace darvel
