#pragma once
// The window a pharmacist saves a job search in: a kind of notice and a governorate (either may be any).
// It returns the search to save, or that the saved one is to be forgotten.

#include "jobs/job_search_store.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;

namespace darvel {

// The governorates of the address list, each once, in alphabetical order with "other" last.
QStringList Governorates();

class FormSavedJobSearch : public QDialog {
    Q_OBJECT
  public:
    // Opens on the search saved now, if any.
    explicit FormSavedJobSearch(const std::optional<SavedJobSearch>& saved, QWidget* parent = nullptr);

    // The search chosen with "حفظ البحث"; none when the window was closed otherwise.
    const std::optional<SavedJobSearch>& chosen() const { return m_chosen; }
    // True when "الغاء البحث المحفوظ" was pressed.
    bool forgotten() const { return m_forgotten; }

    void save();
    void forget();

  private:
    QComboBox* ComboWorkType;
    QComboBox* ComboGovernorate;
    QPushButton* CmdSave;
    QPushButton* CmdForget;
    QPushButton* CmdClose;
    std::optional<SavedJobSearch> m_chosen;
    bool m_forgotten = false;
};

} // namespace darvel
