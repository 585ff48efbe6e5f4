/*
 * Counts what is new for the signed-in account since its last recorded visit and then records the
 * current time as that visit. CheckWhatIsNew reads the last visit from the account's settings.
 * With a last visit it runs countNew over the own post threads and the own notice threads, then
 * asks for the saved search's new notices. The settings are written only after every query has
 * returned, so a throw leaves the stored visit unchanged.
 */
#include "shell/whats_new.h"

#include "board/match_store.h"
#include "core/account_settings.h"
#include "core/comment_thread.h"
#include "jobs/job_search_store.h"
#include "jobs/saved_job_search.h"

namespace darvel {

namespace {

// The comments by others since `since` on each thread: their count, and the records that have any.
template <class Thread, class Key>
int countNew(const std::vector<Thread>& threads, Key key, const QDateTime& since, const QString& self,
             std::vector<double>& records) {
    // Each thread's key goes into `records` once, however many new comments it has; threads with 2
    // and 0 new comments give a total of 2 and one key.
    int total = 0;
    for (const Thread& t : threads) {
        const int n = CommentsByOthersSince(t.detail, since, self);
        if (n > 0) {
            total += n;
            // `key` is a pointer to a member, so the same loop collects postid for posts and
            // orderid for notices.
            records.push_back(t.*key);
        }
    }
    return total;
}

} // namespace

WhatIsNew CheckWhatIsNew(db::Connection& conn, const Session& session, const QDateTime& now) {
    AccountSettings settings(session.id);
    const std::optional<QDateTime> last = settings.lastVisit();
    WhatIsNew news;
    // Without a stored visit both counts stay 0 and both key lists stay empty.
    news.firstVisit = !last;
    if (last) {
        news.postComments = countNew(OwnPostThreads(conn, session.name), &OwnPostThread::postid, *last,
                                     session.name, news.posts);
        news.noticeComments = countNew(OwnNoticeThreads(conn, session.name), &OwnNoticeThread::orderid, *last,
                                       session.name, news.notices);
    }
    news.savedSearch = ReadSavedJobSearch(settings).has_value();
    news.newNotices = TakeNewSavedSearchNotices(conn, settings, session.name, last, now.date());
    // This runs only after every read above has returned.
    settings.setLastVisit(now);
    settings.save();
    return news;
}

} // namespace darvel
