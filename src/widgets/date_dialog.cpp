#include "widgets/date_dialog.h"

#include "core/clock.h"
#include "core/text.h"
#include "widgets/window_facade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace darvel {

namespace {
QComboBox* makeList(QWidget* parent, const QString& name, const QString& caption, int from, int to,
                    int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(caption);
    for (int i = from; i <= to; ++i)
        c->addItem(QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')));
    return c;
}

// The entry of a list holding `value`; none when the list does not offer it (a year past 2040).
void choose(QComboBox* list, int value, int width) {
    list->setCurrentIndex(list->findText(QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'))));
}
} // namespace

FFFDay::FFFDay(DateKind mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
    setObjectName(QStringLiteral("FFFDay"));
    setLayoutDirection(Qt::RightToLeft);

    cccYear = makeList(this, QStringLiteral("cccYear"), QStringLiteral("سنة"), 2013, 2040, 4);
    cccMonth = makeList(this, QStringLiteral("cccMonth"), QStringLiteral("شهر"), 1, 12, 2);
    CCCDay = makeList(this, QStringLiteral("CCCDay"), QStringLiteral("يوم"), 1, 31, 2);
    // The dialog opens on today: an expiry or a search date is a few steps away with the arrow keys, and
    // Enter takes what is shown.
    const QDate today = currentDateTime().date();
    choose(cccYear, today.year(), 4);
    choose(cccMonth, today.month(), 2);
    choose(CCCDay, today.day(), 2);

    auto* grid = new QGridLayout;
    const QList<QPair<QComboBox*, QString>> lists = {
        {cccYear, QStringLiteral("سنة")}, {cccMonth, QStringLiteral("شهر")}, {CCCDay, QStringLiteral("يوم")}};
    int col = 0;
    for (const auto& [list, caption] : lists) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(list);
        grid->addWidget(label, 0, col);
        grid->addWidget(list, 1, col);
        ++col;
    }

    m_send = new QPushButton(QStringLiteral("ارسل"), this);
    m_send->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("الغاء"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    // Enter in any of the lists accepts; Esc cancels.
    m_send->setDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, &FFFDay::send);
    connect(m_cancel, &QPushButton::clicked, this, &FFFDay::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    setTabOrder(cccYear, cccMonth);
    setTabOrder(cccMonth, CCCDay);
    setTabOrder(CCCDay, m_send);
    setTabOrder(m_send, m_cancel);
}

void FFFDay::showEvent(QShowEvent* e) {
    m_chosen.reset();
    CCCDay->setEnabled(m_mode != DateKind::Month);
    // The list a user changes most: the month of an expiry, the day of a search date.
    (m_mode == DateKind::Month ? cccMonth : CCCDay)->setFocus();
    QDialog::showEvent(e);
}

void FFFDay::send() {
    if (m_mode == DateKind::Month) {
        const double value = LeadingNumber(cccYear->currentText() + cccMonth->currentText());
        if (!IsValidDate(NumberText(value), DateKind::Month)) {
            ui::message(QStringLiteral("Rong Expire  Format it must be like this 201401"));
            return;
        }
        m_chosen = value;
    } else if (m_mode == DateKind::Day) {
        const double value =
            LeadingNumber(cccYear->currentText() + cccMonth->currentText() + CCCDay->currentText());
        if (!IsValidDate(NumberText(value), DateKind::Day)) {
            ui::message(QStringLiteral("Rong daye Format it must be like this 20140106"));
            return;
        }
        m_chosen = value;
    }
    accept();
}

void FFFDay::cancel() {
    m_chosen.reset();
    reject();
}

} // namespace darvel
