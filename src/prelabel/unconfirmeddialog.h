#pragma once

#include <QDialog>
#include <vector>

#include "prelabel/labeljournal.h"

class QTableWidget;

namespace preetiqueta {

// Lists this station's pre-labels stored but never confirmed printed (the station
// stopped while they went out) and asks what to do with them.
class UnconfirmedDialog : public QDialog {
public:
    // The dialog's results besides Rejected ("Depois": nothing changes now).
    enum Result { PrintNow = 10, TakeBack = 11 };

    UnconfirmedDialog(QWidget* parent, const std::vector<labeljournal::Unconfirmed>& rows);

    // The dialog's question, as the operator reads it.
    static QString heading();

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

}  // namespace preetiqueta
