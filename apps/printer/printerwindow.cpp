/*
 * Shows the received labels as a list, with the selected one drawn and its ZPL beside it. addLabel
 * puts a label into the history and the list together, so that a row number is valid in both. A
 * change of row only schedules drawSelected, which later reads the row current by then and fills
 * both views. showPanel links the toggles to the listener, and updateStatus refreshes the counts.
 */
#include "printerwindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "labelimage.h"
#include "labelview.h"
#include "printerlistener.h"
#include "platform/ui/guard.h"

using platform::ui::connectGuarded;
using namespace virtualprinter;

namespace {

constexpr double kZoomStep = 1.25;
// A long format shows its start: the text box would take long to lay out the rest.
constexpr qsizetype kShownZplBytes = 64 * 1024;

}  // namespace

PrinterWindow::PrinterWindow(quint16 port, int dpi, QWidget* parent)
    : QMainWindow(parent), port_(port), dpi_(dpi), labels_(dpi), list_(new QListWidget), view_(new LabelView(dpi)),
      zpl_(new QPlainTextEdit) {
    setWindowTitle(QStringLiteral("Virtual label printer — tcp://127.0.0.1:%1, %2 dpi").arg(port).arg(dpi));
    zpl_->setReadOnly(true);
    zpl_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    zpl_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // The three widgets were made without a parent; the splitter takes them over, and the window
    // takes the splitter.
    auto* splitter = new QSplitter;
    splitter->addWidget(list_);
    splitter->addWidget(view_);
    splitter->addWidget(zpl_);
    // Only the drawing in the middle gets a stretch factor, so it takes up most of a change in the
    // window's width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 700, 320});
    setCentralWidget(splitter);

    QToolBar* tools = addToolBar(QStringLiteral("Label"));
    const std::pair<QString, std::function<void()>> actions[] = {
        {QStringLiteral("Zoom in"), [this] { view_->zoomBy(kZoomStep); }},
        {QStringLiteral("Zoom out"), [this] { view_->zoomBy(1 / kZoomStep); }},
        {QStringLiteral("Real size"), [this] { view_->realSize(); }},
        {QStringLiteral("Save as PNG…"), [this] { saveAsPng(); }},
    };
    for (const auto& [caption, handler] : actions) {
        // The handler is captured by copy, since the array it comes from ends with the
        // constructor.
        connectGuarded(tools->addAction(caption), &QAction::triggered, this, [handler](bool) { handler(); });
    }
    connectGuarded(list_, &QListWidget::currentRowChanged, this, [this](int row) { select(row); });
    // On a screen with 1024 × 700 available, the window opens at that size instead.
    resize(QSize(1280, 800).boundedTo(screen()->availableGeometry().size()));
    updateStatus();
}

void PrinterWindow::showPanel(PrinterListener& listener) {
    QToolBar* panel = addToolBar(QStringLiteral("Panel"));
    const PrinterStatus status = listener.status();
    for (const PrinterCondition& condition : kPrinterConditions) {
        QAction* toggle = panel->addAction(QString::fromLatin1(condition.caption));
        toggle->setObjectName(QString::fromLatin1(condition.name));
        toggle->setCheckable(true);
        // Set before the signal is connected, so that showing the present state does not send it
        // back to the listener.
        toggle->setChecked(status.*(condition.flag));
        // The listener is captured by reference and must outlive these toggles.
        connectGuarded(toggle, &QAction::toggled, this,
                       [&listener, flag = condition.flag](bool on) { listener.setCondition(flag, on); });
    }
}

void PrinterWindow::addLabel(const ReceivedLabel& label) {
    // The newest label is shown unless the operator is looking at an older one.
    const bool followNewest = list_->currentRow() == list_->count() - 1;
    // followNewest has to be read before this point, as the rows change below. In an empty list it
    // is true (-1 == 0 - 1), so the first label gets selected.
    const int dropped = labels_.add(label);
    // The history drops its oldest labels, so the same number of rows goes from the top. takeItem
    // hands over the item, which must then be deleted here.
    for (int i = 0; i < dropped; ++i) delete list_->takeItem(0);
    list_->addItem(labels_.line(labels_.size() - 1));
    if (followNewest) list_->setCurrentRow(list_->count() - 1);
    updateStatus();
}

// Labels that arrive in a burst are drawn once, the last selected.
void PrinterWindow::select(int) {
    if (drawPending_) return;
    drawPending_ = true;
    // A zero timer fires once control is back in the event loop, so drawing never runs while
    // addLabel has the history and the rows out of step.
    QTimer::singleShot(0, this, [this] { platform::ui::guarded(this, [this] { drawSelected(); }); });
}

void PrinterWindow::drawSelected() {
    // Cleared before the work, so that a drawing that fails does not block later ones.
    drawPending_ = false;
    const int row = list_->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= labels_.size()) return;
    view_->setDrawing(labels_.draw(row));
    const QByteArray& zpl = labels_.job(row).label.zpl;
    QString text = QString::fromUtf8(zpl.left(kShownZplBytes));
    // A format of 70000 bytes shows its first 65536 and "4464 bytes more".
    if (zpl.size() > kShownZplBytes) text += QStringLiteral("\n… %1 bytes more").arg(zpl.size() - kShownZplBytes);
    zpl_->setPlainText(text);
}

void PrinterWindow::saveAsPng() {
    if (view_->drawing().image.isNull()) return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save label as PNG"),
                                                      QStringLiteral("label%1.png").arg(list_->currentRow() + 1),
                                                      QStringLiteral("PNG images (*.png)"));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty()) saveLabelImage(view_->drawing(), path);
}

void PrinterWindow::updateStatus() {
    QString status = QStringLiteral("Listening on tcp://127.0.0.1:%1 at %2 dpi — %3 label(s) received")
                         .arg(port_)
                         .arg(dpi_)
                         .arg(labels_.received());
    // received goes on counting labels that were dropped: with 120 received and 100 held, this
    // adds "the newest 100 kept".
    if (labels_.received() > labels_.size()) status += QStringLiteral(", the newest %1 kept").arg(labels_.size());
    statusBar()->showMessage(status);
}
