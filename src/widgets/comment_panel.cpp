/*
 * Helpers that the drug board and the job board share for the record in their detail panel.
 * MakeCommentWidgets builds the read-only thread box, the caption, the comment box and the send
 * label. SendPanelComment checks the typed comment, builds a comment block and appends it through
 * SendComment. On success it replaces both the caller's stored thread and the thread on display.
 * WithdrawShownRecord runs the caller's delete and then drops the record's row from the grid.
 */
#include "widgets/comment_panel.h"

#include "core/clock.h"
#include "core/comment_thread.h"
#include "core/connection.h"
#include "core/events.h"
#include "core/messages.h"
#include "core/text.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/text_boxes.h"
#include "widgets/window_facade.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace darvel {

CommentWidgets MakeCommentWidgets(QWidget* parent) {
    auto* thread = new QPlainTextEdit(parent);
    thread->setObjectName(QStringLiteral("tttDetail"));
    thread->setAccessibleName(QStringLiteral("تفاصيل الطلب والتعليقات"));
    thread->setReadOnly(true);
    thread->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AlignParagraphsByDirection(thread);
    // The box gets a minimum width at which the comment separator fits on one line beside the
    // scroll bar.
    FitCommentSeparator(thread);

    auto* caption = new QLabel(QStringLiteral("اكتب تعليقك هنا"), parent);
    caption->setObjectName(QStringLiteral("Label2"));
    auto* typed = new QPlainTextEdit(parent);
    typed->setObjectName(QStringLiteral("tttAdd"));
    typed->setAccessibleName(QStringLiteral("اكتب تعليقك هنا"));
    typed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the box instead of typing a tab character.
    typed->setTabChangesFocus(true);
    AlignParagraphsByDirection(typed);
    caption->setBuddy(typed);
    // The braces follow the field order of CommentWidgets: thread, caption, typed, send.
    return {thread, caption, typed,
            searchLabel(parent, QStringLiteral("Label1"), QStringLiteral("ارسل التعليق"))};
}

void SendPanelComment(const PanelComment& c) {
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    // Blanks (only blanks) at both ends do not count towards the four characters.
    if (TrimText(c.typed->toPlainText()).size() < 4)
        return;
    // The length bound is checked on the untrimmed text, so surrounding blanks count here.
    if (c.typed->toPlainText().size() > kMaxTypedChars) {
        ui::message(kTextTooLong);
        return;
    }
    if (c.key == 0) {
        ui::message(kNoRecordId);
        return;
    }
    ui::message(kSendingComment);
    // Pending events are handled after the notice and before the send starts.
    ProcessEvents();
    const QString block =
        CommentBlock(c.name, c.adress, c.tel, currentDateTime(), TypedText(c.typed->toPlainText()));
    const CommentResult sent =
        SendComment(Conn(), c.table, c.keyColumn, NumberText(c.key), block, *c.storedThread);
    c.status->setText(sent.status);
    // Any outcome is shown in the status label, but on failure the typed comment stays in its box
    // and the stored thread is left as it was.
    if (sent.status != kUpdateDone)
        return;
    // The panel shows the thread as stored, with whatever others added since the row was clicked.
    *c.storedThread = sent.thread;
    c.thread->setPlainText(ThreadForDisplay(sent.thread));
    c.typed->setPlainText(QString());
}

bool WithdrawShownRecord(ResultGrid* grid, int keyColumn, double key, bool allowed,
                         const std::function<qint64()>& withdraw) {
    // Current row 0 is taken to mean that no record row is chosen, and the function returns
    // without a message.
    if (grid->currentRow() == 0)
        return false;
    // No record is shown (an empty row was clicked, its load failed, or a sort forgot it): there is
    // nothing to withdraw.
    if (key == 0) {
        ui::message(kWithdrawFailed);
        return false;
    }
    if (!allowed) {
        ui::message(kNotYourRecord);
        return false;
    }
    try {
        // The caller's delete reports failure by returning zero or less; a database error is shown
        // by its own text.
        if (withdraw() <= 0) {
            ui::message(kWithdrawFailed);
            return false;
        }
    } catch (const db::Error& e) {
        ui::message(e.text());
        return false;
    }
    ui::message(kWithdrawn);
    if (!RemoveRowByKey(grid, keyColumn, NumberText(key)))
        grid->setCurrentRow(0);
    return true;
}

} // namespace darvel
