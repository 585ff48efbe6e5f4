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

    ResultGrid* grid() const { return m_grid; }
    // The id of the order on show (the row last clicked or moved to with the arrow keys); "" before
    // any, and after a lookup.
    const QString& clickedOrderId() const { return m_clickedOrderId; }

    void searchMyOrders();
    void withdrawHighlightedOrder();
    void showHighlightedOrder();

  private:
    void setUpGrid();
    // Forgets the clicked order and empties the details beside the grid.
    void clearDetails();

    const Session m_session;
    QString m_clickedOrderId;
    QPushButton* m_myOrders;
    QPushButton* m_withdraw;
    ResultGrid* m_grid;
    ClickableLabel* LLLDrugName;
    ClickableLabel* LLLADress;
    ClickableLabel* LLLDateNormal;
    ClickableLabel* LLLDetails;
    ClickableLabel* LLLPharmacistNameV;
};

} // namespace darvel
