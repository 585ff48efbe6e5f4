#pragma once
// The drug exchange board: seven searches over the posts, the result grid, the post shown in the
// detail panel, comments on it and the withdrawal of a post.

#include "accounts/session.h"
#include "board/board_store.h"
#include "board/match_store.h"
#include "widgets/record_board.h"

namespace darvel {

class FormSearch : public RecordBoard {
    Q_OBJECT
  public:
    explicit FormSearch(const Session& session, QWidget* parent = nullptr);

    // The post shown in the detail panel; postid 0 means none.
    const BoardPost& CurrentPost() const { return m_post; }

    void searchMyGovernorate();
    void searchMine(); // my posts and the posts I commented on
    void searchNewest();
    void searchSinceDay();
    void searchDrugName();
    void searchPharmacist();
    void searchAddress();
    // The posts of other pharmacies that meet the pharmacy's own posts, the nearest first.
    void searchMatches();
    void showClickedRecord() override;
    void sendTypedComment() override;
    void withdrawShownPost();

    // Loads the posts that meet these posts of the pharmacy (the one just published, say), as the matches
    // search does.
    void showMatchesFor(const std::vector<OwnPost>& posts);
    // Loads the posts with these ids (the own posts with new comments, say).
    void showPosts(const std::vector<double>& ids);

  protected:
    void forgetRecord() override { m_post = BoardPost{}; }
    ShownRecord shownRecord() const override;
    // Offers whose expiry has passed go below the others; the drug and pharmacy columns take the room the
    // other columns' texts leave (FitColumnsToTexts).
    void searchLoaded() override;
    std::function<bool(const QString& row)> rowsShownLast() const override;
    void firstRowsShown() override;

  private:
    const Session m_session;
    BoardPost m_post;
};

} // namespace darvel
