#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "generation/printrun.h"
#include "platform/ui/waitcursor.h"

class QLabel;
class QWidget;

namespace preetiqueta {

// The print order of a pre-label window: while its labels go out the window shows
// "Imprimindo 12 de 50" and the busy cursor; when the last one has its outcome the
// operator reads "Impressão finalizada", or one message saying how many were printed and
// why the rest were not.
class PrintOrder {
public:
    // `window` gets a progress line at its bottom.
    explicit PrintOrder(QWidget* window);
    ~PrintOrder();
    PrintOrder(const PrintOrder&) = delete;
    PrintOrder& operator=(const PrintOrder&) = delete;

    // Starts a new order to the printer of `porta` (an earlier one still going keeps
    // reporting on its own).
    PrintRun& start(const QString& porta);
    // Ends the handing over of the order just started. An order that handed over nothing
    // says "Impressão finalizada" only when `tellIfEmpty` (its window did not stop
    // half-way with a message of its own).
    void handedOver(bool tellIfEmpty = true);
    // Waits for the labels of the current order still going out, showing "Aguardando N
    // etiquetas…" with a way to cancel that takes the rest back. The GUI keeps running.
    void waitForLabels();
    // The current order, if any.
    PrintRun* current() const { return run_.get(); }

    QLabel* progressLine() const { return progress_; }

private:
    void finished(const PrintRun::Summary& summary);

    QWidget* window_;
    QLabel* progress_;
    std::shared_ptr<PrintRun> run_;
    QString porta_;
    std::optional<platform::ui::WaitCursor> busy_;
    bool tellIfEmpty_ = true;
};

// A window's handing over of one order's labels, from the order's start to the end of
// its scope: the end closes the order also when a message or an error stopped it
// half-way, and then an order that handed over nothing says nothing more.
class HandingOver {
public:
    HandingOver(PrintOrder& order, const QString& porta) : order_(order) { order.start(porta); }
    ~HandingOver() { order_.handedOver(std::uncaught_exceptions() == uncaught_); }
    HandingOver(const HandingOver&) = delete;
    HandingOver& operator=(const HandingOver&) = delete;

private:
    PrintOrder& order_;
    const int uncaught_ = std::uncaught_exceptions();
};

// Waits, as PrintOrder::waitForLabels, for the orders of every pre-label window: the
// module is not left with labels unsent and unreported.
void waitForPrintOrders();

// The operator's message for an order that ended.
QString printOrderMessage(const PrintRun::Summary& summary);

}  // namespace preetiqueta
