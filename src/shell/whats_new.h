#pragma once
// What is new for the pharmacist since the last visit on this computer, told by the main window at
// sign-in: the comments others added to the pharmacy's own posts and job notices (each comment block
// carries its date and time), and the new notices of the saved job search. The last visit is kept per
// account in the user's settings (AccountSettings), never in the database.

#include "accounts/session.h"
#include "core/db.h"

#include <QDateTime>
#include <vector>

namespace darvel {

struct WhatIsNew {
    bool firstVisit = true; // no earlier visit on this computer: nothing is counted
    int postComments = 0;
    std::vector<double> posts; // the own posts those comments are on
    int noticeComments = 0;
    std::vector<double> notices; // the own notices those comments are on
    bool savedSearch = false;
    std::vector<double> newNotices; // the new notices of the saved job search

    bool anything() const { return postComments > 0 || noticeComments > 0 || !newNotices.empty(); }
};

// Counts what is new since the last visit and records `now` as the last visit. Throws db::Error, and
// then records nothing, so that the next visit counts from the same moment.
WhatIsNew CheckWhatIsNew(db::Connection& conn, const Session& session, const QDateTime& now);

} // namespace darvel
