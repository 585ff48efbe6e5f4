#pragma once
// The job board: seven searches over the job notices, the result grid, the notice shown in the detail
// panel, comments on it, the withdrawal of a notice and the sort menu.

#include "accounts/session.h"
#include "jobs/jobs_store.h"
#include "widgets/record_board.h"

class QComboBox;

namespace darvel {

class FormWorkReader : public RecordBoard {
    Q_OBJECT
  public:
    explicit FormWorkReader(const Session& session, QWidget* parent = nullptr);

    // The notice whose row was clicked last; orderid 0 means none.
    const WorkNotice& CurrentNotice() const { return m_notice; }

    // Forgets the current notice after a sort: the rows moved, so the panel no longer points at one.
    void Clear_Cur_Order();

    void searchWorkType();
    void searchNewest();
    void searchMine();      // my notices and the notices I commented on
    void searchMyAddress(); // my address
    void searchSinceDay();
    void searchAddress();
    void searchPharmacist();
    // Opens the saved search (a kind and a governorate) to save or change it, then shows what it finds.
    void searchSaved();
    void showClickedRecord() override;
    void sendTypedComment() override;
    void withdrawShownNotice();

    // Loads the notices with these ids (the new notices of the saved search, say).
    void showNotices(const std::vector<double>& ids);

  protected:
    void forgetRecord() override { m_notice = WorkNotice{}; }
    ShownRecord shownRecord() const override;
    // The list of kinds shows the kind searched for, and its empty entry after any other search.
    void searchLoaded() override;

  private:
    const Session m_session;
    WorkNotice m_notice;
    bool m_searchingByKind = false;
    QComboBox* ComboWorkType;
};

} // namespace darvel
