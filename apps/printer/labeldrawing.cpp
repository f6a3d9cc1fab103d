#include "labeldrawing.h"

#include <QPainter>
#include <algorithm>
#include <optional>

#include "platform/core/windows1252.h"
#include "zplbarcode.h"
#include "zplcommands.h"
#include "zplgraphic.h"
#include "zpltext.h"

namespace virtualprinter {

namespace {

struct Resolution {
    int dpi;
    int dotsPerMm;
};
const Resolution kResolutions[] = {{203, 8}, {300, 12}, {600, 24}};
constexpr QSize kDefaultSizeMm(100, 150);
// A 4-inch print head: a wider ^PW prints the head's width, as a printer does; ^LL takes
// at most 32000 dots. Both keep a stray value from asking for a huge image.
constexpr int kHeadWidthMm = 104;
constexpr int kMaxLengthDots = 32000;

// Character sets of field data (^CI): the printer's default, Windows-1252 and UTF-8.
constexpr int kCharsetDefault = 0;
constexpr int kCharsetWindows1252 = 27;
constexpr int kCharsetUtf8 = 28;

QString decoded(const QByteArray& bytes, int charset) {
    switch (charset) {
    case kCharsetUtf8: return QString::fromUtf8(bytes);
    case kCharsetWindows1252: return platform::fromWindows1252(bytes);
    default: return QString::fromLatin1(bytes);
    }
}

// ^FH: the indicator and two hexadecimal digits stand for one byte.
QByteArray unescaped(const QByteArray& data, char indicator) {
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        bool ok = false;
        const int byte = data.mid(i + 1, 2).toInt(&ok, 16);
        if (data[i] == indicator && i + 2 < data.size() && ok) {
            out += char(byte);
            i += 2;
        } else {
            out += data[i];
        }
    }
    return out;
}

int numberOr(const QByteArray& value, int otherwise) { return value.isEmpty() ? otherwise : value.toInt(); }

struct Field {
    Placement placement;
    std::optional<FontSettings> font;
    std::optional<BarcodeSettings> barcode;
    std::optional<FieldBlock> block;
    std::optional<BoxSettings> box;
    std::optional<char> hexIndicator;
    std::optional<QByteArray> data;
};

// Walks a format's commands and draws each field when it ends (^FS).
class LabelPainter {
public:
    LabelPainter(QImage& image, int dpi) : painter_(&image), dpi_(dpi) {}

    QStringList run(const std::vector<ZplCommand>& commands);

private:
    using Handler = void (LabelPainter::*)(const ZplCommand&);
    struct Entry {
        const char* name;
        Handler handler;
    };
    static const Entry kHandlers[];

    QPoint position(const ZplCommand& c) const {
        return home_ + QPoint(c.parameter(0).toInt() - shift_, c.parameter(1).toInt());
    }
    void note(const QString& text) {
        if (!notes_.contains(text)) notes_ << text;
    }
    void notDrawn(const ZplCommand& c) { note(QStringLiteral("not drawn: ") + QString::fromLatin1(c.name())); }

    void nothing(const ZplCommand&) {}
    void labelHome(const ZplCommand& c) { home_ = QPoint(c.parameter(0).toInt(), c.parameter(1).toInt()); }
    void labelShift(const ZplCommand& c) { shift_ = c.parameter(0).toInt(); }
    void fieldOrigin(const ZplCommand& c) {
        field_.placement.origin = position(c);
        field_.placement.typeset = false;
    }
    void fieldTypeset(const ZplCommand& c) {
        field_.placement.origin = position(c);
        field_.placement.typeset = true;
    }
    void fieldData(const ZplCommand& c) { field_.data = field_.data.value_or(QByteArray()) + c.parameters; }
    void fieldReverse(const ZplCommand&) { field_.placement.reverse = true; }
    void fieldHex(const ZplCommand& c) { field_.hexIndicator = c.parameters.isEmpty() ? '_' : c.parameters[0]; }
    void fieldOrientation(const ZplCommand& c) {
        if (!c.parameters.isEmpty()) orientation_ = char(QChar::toUpper(c.parameters[0]));
    }
    void fieldBlock(const ZplCommand& c) {
        const QByteArray justification = c.parameter(3).toUpper();
        field_.block = FieldBlock{numberOr(c.parameter(0), 0), numberOr(c.parameter(1), 1), numberOr(c.parameter(2), 0),
                                  justification.isEmpty() ? 'L' : justification[0], numberOr(c.parameter(4), 0)};
    }
    void charset(const ZplCommand& c) {
        const int value = c.parameter(0).toInt();
        if (value == kCharsetDefault || value == kCharsetWindows1252 || value == kCharsetUtf8) {
            charset_ = value;
        } else {
            note(QStringLiteral("not drawn: ^CI") + QString::fromLatin1(c.parameters));
        }
    }
    FontSettings fontFrom(const QByteArray& name, const QByteArray& height, const QByteArray& width, char orientation) const {
        FontSettings font = defaultFont_;
        if (!name.isEmpty()) font.name = char(QChar::toUpper(name[0]));
        font.orientation = orientation;
        if (!height.isEmpty()) {
            font.height = height.toInt();
            font.width = numberOr(width, font.height);
        } else if (!width.isEmpty()) {
            font.width = width.toInt();
        }
        return font;
    }
    void changeFont(const ZplCommand& c) {
        defaultFont_ = fontFrom(c.parameter(0), c.parameter(1), c.parameter(2), 'N');
    }
    void font(const ZplCommand& c) {
        // ^Afo,h,w: the font name and orientation stand together before the first comma.
        const QByteArray nameAndTurn = c.parameter(0).toUpper();
        const char turn = nameAndTurn.size() > 1 ? nameAndTurn[1] : orientation_;
        field_.font = fontFrom(nameAndTurn.left(1), c.parameter(1), c.parameter(2), turn);
    }
    void barcodeDefaults(const ZplCommand& c) {
        moduleWidth_ = numberOr(c.parameter(0), moduleWidth_);
        barHeight_ = numberOr(c.parameter(2), barHeight_);
    }
    void graphicBox(const ZplCommand& c) { field_.box = readBoxCommand(c); }
    void fieldSeparator(const ZplCommand&) {
        drawField();
        field_ = Field{};
    }

    void drawField();

    QPainter painter_;
    int dpi_;
    QStringList notes_;
    Field field_;
    QPoint home_;
    int shift_ = 0;
    char orientation_ = 'N';
    FontSettings defaultFont_;
    int moduleWidth_ = 2;
    int barHeight_ = 10;
    int charset_ = kCharsetDefault;
};

// Commands this printer knows; ^PW, ^LL and ^PQ are read before drawing, and print
// settings (speed, darkness, media) leave nothing to draw.
const LabelPainter::Entry LabelPainter::kHandlers[] = {
    {"^XA", &LabelPainter::nothing},          {"^XZ", &LabelPainter::nothing},
    {"^FX", &LabelPainter::nothing},          {"~HS", &LabelPainter::nothing},
    {"^PW", &LabelPainter::nothing},          {"^LL", &LabelPainter::nothing},
    {"^PQ", &LabelPainter::nothing},          {"^PR", &LabelPainter::nothing},
    {"^MD", &LabelPainter::nothing},          {"~SD", &LabelPainter::nothing},
    {"^MM", &LabelPainter::nothing},          {"^MN", &LabelPainter::nothing},
    {"^MT", &LabelPainter::nothing},          {"^LH", &LabelPainter::labelHome},
    {"^LS", &LabelPainter::labelShift},       {"^FO", &LabelPainter::fieldOrigin},
    {"^FT", &LabelPainter::fieldTypeset},     {"^FD", &LabelPainter::fieldData},
    {"^FS", &LabelPainter::fieldSeparator},   {"^FB", &LabelPainter::fieldBlock},
    {"^FR", &LabelPainter::fieldReverse},     {"^FH", &LabelPainter::fieldHex},
    {"^FW", &LabelPainter::fieldOrientation}, {"^CI", &LabelPainter::charset},
    {"^CF", &LabelPainter::changeFont},       {"^A", &LabelPainter::font},
    {"^GB", &LabelPainter::graphicBox},       {"^BY", &LabelPainter::barcodeDefaults},
};

QStringList LabelPainter::run(const std::vector<ZplCommand>& commands) {
    for (const ZplCommand& c : commands) {
        if (auto barcode = readBarcodeCommand(c, barHeight_, orientation_)) {
            field_.barcode = barcode;
            continue;
        }
        const QByteArray name = c.name();
        const auto entry = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                        [&](const Entry& e) { return name == e.name; });
        if (entry == std::end(kHandlers)) {
            notDrawn(c);
        } else {
            (this->*entry->handler)(c);
        }
    }
    return notes_;
}

void LabelPainter::drawField() {
    if (field_.box) {
        drawBox(painter_, field_.placement, *field_.box);
        return;
    }
    if (!field_.data) return;
    const QByteArray bytes = field_.hexIndicator ? unescaped(*field_.data, *field_.hexIndicator) : *field_.data;
    const QString text = decoded(bytes, charset_);
    if (field_.barcode) {
        const QString why = drawBarcode(painter_, field_.placement, *field_.barcode, moduleWidth_, dpi_, text);
        if (!why.isEmpty()) note(QStringLiteral("not drawn: %1 (%2)").arg(QString::fromLatin1(field_.barcode->command), why));
        return;
    }
    const FontSettings font = field_.font.value_or(FontSettings{defaultFont_.name, orientation_, defaultFont_.height, defaultFont_.width});
    if (font.name != '0') note(QStringLiteral("font %1 drawn with the scalable font").arg(QLatin1Char(font.name)));
    drawText(painter_, field_.placement, font, field_.block, text);
}

}  // namespace

bool isPrinterResolution(int dpi) {
    return std::any_of(std::begin(kResolutions), std::end(kResolutions), [dpi](const Resolution& r) { return r.dpi == dpi; });
}

int dotsPerMm(int dpi) {
    for (const Resolution& r : kResolutions) {
        if (r.dpi == dpi) return r.dotsPerMm;
    }
    return kResolutions[0].dotsPerMm;
}

LabelFacts readLabelFacts(QByteArrayView format, int dpi) {
    LabelFacts facts{kDefaultSizeMm * dotsPerMm(dpi), 1};
    for (const ZplCommand& c : splitCommands(format)) {
        const QByteArray name = c.name();
        if (name == "^PW" && c.parameter(0).toInt() > 0)
            facts.dots.setWidth(std::min(c.parameter(0).toInt(), kHeadWidthMm * dotsPerMm(dpi)));
        if (name == "^LL" && c.parameter(0).toInt() > 0) facts.dots.setHeight(std::min(c.parameter(0).toInt(), kMaxLengthDots));
        if (name == "^PQ") facts.copies = std::max(1, numberOr(c.parameter(0), 1));
    }
    return facts;
}

LabelDrawing drawLabel(QByteArrayView format, int dpi) {
    const LabelFacts facts = readLabelFacts(format, dpi);
    LabelDrawing drawing{QImage(facts.dots, QImage::Format_RGB32), facts.copies, {}};
    drawing.image.fill(Qt::white);
    const double dotsPerMetre = dotsPerMm(dpi) * 1000.0;
    drawing.image.setDotsPerMeterX(int(dotsPerMetre));
    drawing.image.setDotsPerMeterY(int(dotsPerMetre));
    LabelPainter painter(drawing.image, dpi);
    drawing.notes = painter.run(splitCommands(format));
    return drawing;
}

}  // namespace virtualprinter
