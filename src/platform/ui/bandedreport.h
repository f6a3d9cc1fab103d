#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace platform::db {
class Dataset;
}

namespace platform::ui {

// A banded report drawn with Qt's printing: a page header and footer on every page, a
// column header under the page header, a detail band per row of the dataset. Positions
// are pixels of 96 per inch (718 across an A4 portrait page inside 10 mm margins).
namespace report {

enum class ItemKind { Text, Field, PrintDateTime, PrintDate, PageNumber };

struct Item {
    QString name;
    ItemKind kind = ItemKind::Text;
    QString text;       // Text: what it shows; Field: the field's name
    QRect geometry;     // inside its band
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool alignToBand = false;  // right-aligned or left-aligned to the band's edge, not to its own box
    bool enabled = true;
    // A Field whose text wraps at the item's width, the band growing to hold every line
    // (over the next pages when it must); one per band.
    bool stretch = false;
};

struct Line {
    QString name;
    int top = 0;  // a horizontal line across the band
    bool enabled = true;
};

struct Picture {
    QString name;
    QRect geometry;
    QImage image;  // stretched into the geometry; empty draws nothing
    bool enabled = true;
};

struct Band {
    QString name;
    int height = 0;
    QColor color;           // invalid: transparent
    bool topEdgeLine = false;
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
    std::function<void(Band&)> BeforePrint;

    Item* item(const QString& itemName);
};

}  // namespace report

class BandedReport {
public:
    BandedReport();

    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};  // millimetres
    QFont font{QStringLiteral("Arial"), 10};
    report::Band pageHeader, columnHeader, detail, pageFooter;
    platform::db::Dataset* dataset = nullptr;
    std::function<void()> BeforePrint;

    // The width of the bands: the printable width of the page.
    int bandWidth() const;

    // Draws every page on the printer (PDF or a real one); returns the number of pages.
    // A printer that does not start raises an error saying why.
    int print(QPrinter& printer);
    void printToPdf(const QString& path);

private:
    // A band's stretching text as wrapped lines; a piece of the band shows some of them.
    struct StretchText {
        const report::Item* item = nullptr;
        std::vector<QString> lines;
        int lineHeight = 0;
        int height(const report::Band& band, int lineCount) const;
    };
    StretchText stretchOf(QPainter& painter, report::Band& band) const;
    // Draws a band, or with text a piece of the detail band showing lineCount lines of its
    // stretching text from firstLine on; returns the height drawn.
    int drawBand(QPainter& painter, report::Band& band, int top, int page, const StretchText* text = nullptr,
                 int firstLine = 0, int lineCount = 0);
    // Draws the current row, going on over new pages while it does not fit.
    void printDetail(QPainter& painter, int& y, int bodyTop, int bodyBottom, const int& page,
                     const std::function<int()>& nextPage);

    QString printedAt_;
};

// Qt's print preview of the report: title "Visualização", maximised, the page fitted,
// printing to any installed printer and saving as PDF. Modal.
void previewReport(BandedReport& report);

}  // namespace platform::ui
