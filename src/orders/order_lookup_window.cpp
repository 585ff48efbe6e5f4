#include "orders/order_lookup_window.h"

#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "orders/orders_store.h"
#include "widgets/clickable_label.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/window_facade.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

namespace {
constexpr int kIdColumn = 9;
} // namespace

FormOrederSearch::FormOrederSearch(const Session& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FormOrederSearch"));
    setWindowTitle(QStringLiteral("بحث في الطلبيات الموحدة"));
    setLayoutDirection(Qt::RightToLeft);
    resize(1180, 600);

    m_myOrders = new QPushButton(QStringLiteral("طلبياتي"), this);
    m_myOrders->setObjectName(QStringLiteral("Command1"));
    m_withdraw = new QPushButton(QStringLiteral("حذف الدواء"), this);
    m_withdraw->setObjectName(QStringLiteral("Command2"));
    m_myOrders->setAutoDefault(false);
    m_withdraw->setAutoDefault(false);
    connect(m_myOrders, &QPushButton::clicked, this, &FormOrederSearch::searchMyOrders);
    connect(m_withdraw, &QPushButton::clicked, this, &FormOrederSearch::withdrawHighlightedOrder);

    m_grid = new ResultGrid(this, 30, 10);
    m_grid->setObjectName(QStringLiteral("xxx"));
    m_grid->setAccessibleName(QStringLiteral("طلبياتي"));
    connect(m_grid, &ResultGrid::cellClicked, this, &FormOrederSearch::showHighlightedOrder);
    // The details follow the highlighted row as the arrow keys move it: what is highlighted is what is
    // shown, and what a withdrawal removes.
    connect(m_grid, &ResultGrid::currentRowMoved, this, &FormOrederSearch::showHighlightedOrder);

    LLLDrugName = valueLabel(this, QStringLiteral("LLLDrugName"), QStringLiteral("اسم الدواء"));
    LLLADress = valueLabel(this, QStringLiteral("LLLADress"), QStringLiteral("العنوان"));
    LLLDateNormal = valueLabel(this, QStringLiteral("LLLDateNormal"), QStringLiteral("تاريخ"));
    LLLDetails = valueLabel(this, QStringLiteral("LLLDetails"), QStringLiteral("تفاصيل"));
    LLLPharmacistNameV = valueLabel(this, QStringLiteral("LLLPharmacistNameV"), QStringLiteral("الصيدلية"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_myOrders);
    buttons->addWidget(m_withdraw);
    buttons->addStretch();

    auto* facts = new QGridLayout;
    int row = 0;
    auto addFact = [&](const QString& caption, ClickableLabel* value) {
        // Drug names and dates read left to right; they still line up with the Arabic values.
        value->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        auto* l = new QLabel(caption, this);
        l->setBuddy(value);
        facts->addWidget(l, row, 0, Qt::AlignTop);
        facts->addWidget(value, row, 1, Qt::AlignTop);
        ++row;
    };
    addFact(QStringLiteral("الدواء"), LLLDrugName);
    addFact(QStringLiteral("العنوان"), LLLADress);
    addFact(QStringLiteral("التاريخ"), LLLDateNormal);
    addFact(QStringLiteral("تفاصيل"), LLLDetails);
    facts->addWidget(LLLPharmacistNameV, row, 0, 1, 2);
    facts->setColumnStretch(1, 1);
    facts->setRowStretch(row + 1, 1);

    auto* body = new QHBoxLayout;
    // Wide enough for every shown column without a horizontal scroll bar.
    m_grid->setMinimumWidth(820);
    body->addWidget(m_grid, 3);
    body->addLayout(facts, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(buttons);
    top->addLayout(body, 1);

    setUpGrid();
}

void FormOrederSearch::setUpGrid() {
    SetGridColumns(m_grid, {0, 3500, 0, 800, 0, 2000, 2400, 1300, 1600, 0},
                   {QString(), QStringLiteral("Drug name"), QStringLiteral("تفاصيل"), QStringLiteral("كمية"),
                    QStringLiteral("صلاحية"), QStringLiteral("الصيدلية"), QStringLiteral("العنوان"),
                    QStringLiteral("تاريخ"), QStringLiteral("تلفون")});
    CenterColumns(m_grid);
    LeftAlignColumn(m_grid, 1);
}

void FormOrederSearch::searchMyOrders() {
    QString failure;
    {
        ui::WaitCursor wait;
        ProcessEvents();
        try {
            auto rs = SearchOwnOrders(Conn(), m_session.name);
            ResetResultGrid(m_grid);
            if (rs) {
                // The description fills the hidden column 2, which the details label shows.
                FillResultGrid(m_grid, *rs, kOrderGridFields, CellRule{true, true});
                rs->close();
            }
            SortGrid(m_grid, 5, SortMode::TextAscending);
            // No row is highlighted in the new list: nor is an order of the earlier one on show.
            clearDetails();
        } catch (const db::Error& e) {
            failure = FailureText(e);
        }
    }
    if (!failure.isEmpty())
        ui::message(failure);
}

void FormOrederSearch::showHighlightedOrder() {
    const int r = m_grid->currentRow();
    m_clickedOrderId = NumberText(LeadingNumber(m_grid->textMatrix(r, kIdColumn)));
    LLLDetails->setText(m_grid->textMatrix(r, 2));
    LLLDrugName->setText(m_grid->textMatrix(r, 1));
    LLLADress->setText(m_grid->textMatrix(r, 6));
    LLLDateNormal->setText(DateWithDashes(m_grid->textMatrix(r, 7)));
}

void FormOrederSearch::withdrawHighlightedOrder() {
    if (m_grid->currentRow() == 0)
        return;
    // The highlighted order is the one withdrawn, and it is on show when the answer comes.
    showHighlightedOrder();
    // An empty row holds no order.
    if (m_grid->textMatrix(m_grid->currentRow(), kIdColumn).isEmpty())
        return;
    // An order can be withdrawn on the calendar day it was placed only.
    if (DateWithDashes(NumberText(TodayNumber())) != LLLDateNormal->text()) {
        ui::message(QStringLiteral("لا يمكنك حذف هذا الدواء لقدم اضافته"));
        return;
    }
    const QString id = m_clickedOrderId;
    qint64 deleted = 0;
    try {
        deleted = WithdrawOrder(Conn(), id);
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        return;
    }
    if (deleted <= 0) {
        ui::message(kWithdrawFailed);
        return;
    }
    ui::message(kWithdrawn);
    // The row that shows the withdrawn order goes, wherever the arrow keys have moved the current row.
    if (!RemoveRowByKey(m_grid, kIdColumn, id))
        m_grid->setCurrentRow(0);
    // Nor do its details stay on show as if it were still placed.
    clearDetails();
}

void FormOrederSearch::clearDetails() {
    m_clickedOrderId.clear();
    for (ClickableLabel* l : {LLLDetails, LLLDrugName, LLLADress, LLLDateNormal})
        l->setText(QString());
}

} // namespace darvel
