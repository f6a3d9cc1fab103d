#include "printerwindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

#include "labelimage.h"
#include "labelview.h"
#include "platform/ui/guard.h"

using platform::ui::connectGuarded;
using namespace virtualprinter;

namespace {

constexpr double kZoomStep = 1.25;

}  // namespace

PrinterWindow::PrinterWindow(quint16 port, int dpi, QWidget* parent)
    : QMainWindow(parent), port_(port), dpi_(dpi), list_(new QListWidget), view_(new LabelView(dpi)),
      zpl_(new QPlainTextEdit) {
    setWindowTitle(QStringLiteral("Virtual label printer — tcp://127.0.0.1:%1, %2 dpi").arg(port).arg(dpi));
    zpl_->setReadOnly(true);
    zpl_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    zpl_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* splitter = new QSplitter;
    splitter->addWidget(list_);
    splitter->addWidget(view_);
    splitter->addWidget(zpl_);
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
        connectGuarded(tools->addAction(caption), &QAction::triggered, this, [handler](bool) { handler(); });
    }
    connectGuarded(list_, &QListWidget::currentRowChanged, this, [this](int row) { select(row); });
    resize(1280, 800);
    updateStatus();
}

void PrinterWindow::addLabel(const ReceivedLabel& label) {
    // The newest label is shown unless the operator is looking at an older one.
    const bool followNewest = list_->currentRow() == list_->count() - 1;
    labels_.push_back(label);
    list_->addItem(describe(label, dpi_));
    if (followNewest) list_->setCurrentRow(list_->count() - 1);
    updateStatus();
}

void PrinterWindow::select(int row) {
    if (row < 0 || row >= int(labels_.size())) return;
    const ReceivedLabel& label = labels_[size_t(row)];
    view_->setDrawing(drawLabel(label.zpl, dpi_));
    zpl_->setPlainText(QString::fromUtf8(label.zpl));
}

void PrinterWindow::saveAsPng() {
    if (view_->drawing().image.isNull()) return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save label as PNG"),
                                                      QStringLiteral("label%1.png").arg(list_->currentRow() + 1),
                                                      QStringLiteral("PNG images (*.png)"));
    if (!path.isEmpty()) saveLabelImage(view_->drawing(), path);
}

void PrinterWindow::updateStatus() {
    statusBar()->showMessage(QStringLiteral("Listening on tcp://127.0.0.1:%1 at %2 dpi — %3 label(s) received")
                                 .arg(port_)
                                 .arg(dpi_)
                                 .arg(labels_.size()));
}
