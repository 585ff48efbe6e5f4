#pragma once
// The news editor of administrators: a news item is added, or deleted by its title; a title chosen from
// the headline store's shows its stored detail. Each change reads the headline store again.

#include "news/news_store.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace darvel {

class Form_Add_News : public QDialog {
    Q_OBJECT
  public:
    // Lists the titles of the headline store it is given.
    explicit Form_Add_News(const NewsHeadlines& headlines, QWidget* parent = nullptr);

    // The headline store as read again after the last change (the one given before any).
    const NewsHeadlines& headlines() const { return m_headlines; }

    void showChosenTitle();
    void saveItem();
    void deleteByTitle();

  signals:
    // The table was changed and headlines() read again.
    void headlinesChanged();

  private:
    NewsHeadlines m_headlines;
    QLineEdit* tttTitle;
    QPlainTextEdit* tttDetail;
    QComboBox* CCCLastNews;
    QPushButton* m_save;
    QPushButton* m_deleteByTitle;
};

} // namespace darvel
