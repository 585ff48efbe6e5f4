#pragma once
// The order lookup: the signed-in pharmacy's own orders, the order whose row is clicked, and the
// withdrawal of an order on the day it was placed.

#include "accounts/session.h"

#include <QDialog>

class QPushButton;

namespace darvel {

class ClickableLabel;
class ResultGrid;

class FormOrederSearch : public QDialog {
    Q_OBJECT
  public:
    explicit FormOrederSearch(const Session& session, QWidget* parent = nullptr);

    ResultGrid* grid() const { return xxx; }
    // The id of the order on show (the row last clicked or moved to with the arrow keys); "" before
    // any, and after a lookup.
    const QString& clickedOrderId() const { return m_clickedOrderId; }

    void Command1_Click(); // my orders
    void Command2_Click(); // withdraw the highlighted order
    void xxx_Click();      // show the highlighted order

  private:
    void setUpGrid();
    // Forgets the clicked order and empties the details beside the grid.
    void clearDetails();

    const Session m_session;
    QString m_clickedOrderId;
    QPushButton* Command1;
    QPushButton* Command2;
    ResultGrid* xxx;
    ClickableLabel* LLLDrugName;
    ClickableLabel* LLLADress;
    ClickableLabel* LLLDateNormal;
    ClickableLabel* LLLDetails;
    ClickableLabel* LLLPharmacistNameV;
};

} // namespace darvel
