#pragma once
// The news window: the cached news items one at a time, stepping forward and back from the headline
// the user clicked.

#include "news/news_store.h"

#include <QDialog>

class QPlainTextEdit;

namespace darvel {

class ClickableLabel;

class FormLiveNews : public QDialog {
    Q_OBJECT
  public:
    // Opens on the item at `selected`, the headline the user clicked.
    FormLiveNews(const NewsHeadlines& headlines, int selected, QWidget* parent = nullptr);

    // The item shown now: the one clicked, then wherever the reader stepped to.
    int SelectedNewsIndex() const { return m_selected; }

    void showNext();
    void showPrevious();

  private:
    void showItem(int n);

    const NewsHeadlines m_headlines;
    int m_selected;
    ClickableLabel* lllTitle;
    QPlainTextEdit* tttDetail;
    ClickableLabel* LLLDate;
    ClickableLabel* m_next;
    ClickableLabel* m_previous;
};

} // namespace darvel
