#include "news/news_store.h"

#include "core/connection.h"
#include "core/events.h"
#include "core/text.h"

namespace darvel {

void ResetNewsHeadlines() {
    NewsTitles.fill(QString());
    NewsDetails.fill(QString());
    NewsDates.fill(0);
    NewsCount = 0;
}

void LoadNewsHeadlines() {
    ProcessEvents();
    try {
        qint64 affected = 0;
        auto rs = Conn().execute(QStringLiteral("select * From livenews"), {}, &affected);
        if (affected <= 0 || !rs)
            return;
        NewsCount = qint16(qMin<qint64>(affected, kMaxHeadlines));
        for (int n = 1; n <= kMaxHeadlines && !rs->eof(); ++n, rs->moveNext()) {
            NewsTitles[size_t(n)] = rs->field(QStringLiteral("title"));
            NewsDetails[size_t(n)] = rs->field(QStringLiteral("detail"));
            NewsDates[size_t(n)] = LeadingNumber(rs->field(QStringLiteral("date")));
        }
    } catch (const db::Error&) {
        // The store keeps what it had.
    }
}

} // namespace darvel
