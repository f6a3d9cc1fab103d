/*
 * Turns a ZPL format into a one-bit image. The format is expanded with the printer's memory,
 * scanned for its size and copies, then walked command by command by a painter that gathers
 * settings into one field and draws it at ^FS. Label-wide settings such as the home position,
 * orientation and character set stay in force between fields, so the order of commands matters.
 * Painting has to end before the canvas is packed to one bit, and inversion and mirroring are
 * applied to the packed image last. A running ink count bounds the work.
 */
#include "labeldrawing.h"

#include <QHash>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>

#include "graphicdata.h"
#include "platform/core/windows1252.h"
#include "printerlimits.h"
#include "storedformat.h"
#include "zplbarcode.h"
#include "zplgraphic.h"
#include "zpltext.h"

namespace virtualprinter {

namespace {

struct Resolution {
    int dpi;
    int dotsPerMm;
};
// The first entry is also the fallback for a resolution that is not listed.
const Resolution kResolutions[] = {{203, 8}, {300, 12}, {600, 24}};
constexpr QSize kDefaultSizeMm(100, 150);
// A 4-inch print head: a wider ^PW prints the head's width, as a printer does; ^LL takes
// at most 32000 dots. Both keep a stray value from asking for a huge image.
constexpr int kHeadWidthMm = 104;
constexpr int kMaxLengthDots = 32000;
// Labels up to this many dots are drawn in colour, larger ones in grey (32 MB either way).
constexpr qint64 kMaxColourDots = 8 * 1024 * 1024;
// ^LT moves the label at most this many dot rows up or down.
constexpr int kMaxLabelTop = 120;

// Character sets of field data (^CI): the printer's default, Windows-1252 and UTF-8.
constexpr int kCharsetDefault = 0;
constexpr int kCharsetWindows1252 = 27;
constexpr int kCharsetUtf8 = 28;

// Bytes become text when the field is drawn, so the ^CI in force at ^FS decides, not the one in
// force at ^FD.
QString decoded(const QByteArray& bytes, int charset) {
    switch (charset) {
    case kCharsetUtf8: return QString::fromUtf8(bytes);
    case kCharsetWindows1252: return platform::fromWindows1252(bytes);
    default: return QString::fromLatin1(bytes);
    }
}

// A graphic placed by ^GF, ^XG, ^IM or ^IL.
struct GraphicField {
    QImage image;
    int magnifyX = 1;
    int magnifyY = 1;
};

// What has been read since the last ^FS. An unset optional means the command was not given, which
// differs from an empty value: ^FD without text still sets `data`.
struct Field {
    Placement placement;
    std::optional<FontSettings> font;
    std::optional<BarcodeSettings> barcode;
    std::optional<FieldBlock> block;
    std::optional<ShapeSettings> shape;
    std::optional<GraphicField> graphic;
    std::optional<char> hexIndicator;
    std::optional<QByteArray> data;
    std::optional<int> number;  // ^FN
    FieldParameter parameter;
    // Whether the latest command came from a recalled format. At drawing time that command is the
    // ^FS itself.
    bool recalled = false;
};

// Walks a format's commands and draws each field when it ends (^FS).
class LabelPainter {
public:
    // Keeps a reference to `memory` and paints straight into `image`, so both must outlive the
    // painter.
    LabelPainter(QImage& image, int dpi, const PrinterMemory& memory)
        : painter_(&image), dpi_(dpi), memory_(memory), labelArea_(qint64(image.width()) * image.height()) {}

    void run(const ExpandedFormat& format);
    QStringList notes() const { return notes_; }
    bool prints() const { return prints_; }
    bool invertsLabel() const { return invert_; }
    bool mirrorsLabel() const { return mirror_; }

private:
    using Handler = void (LabelPainter::*)(const ZplCommand&);
    struct Entry {
        const char* name;
        Handler handler;
    };
    static const Entry kHandlers[];
    static Handler handlerOf(const QByteArray& name);

    // Worked out when ^FO or ^FT is read, so a later ^LH, ^LS or ^LT moves only the fields placed
    // after it. A positive shift moves left: home 20, x 50 and shift 10 give 60.
    QPoint position(const ZplCommand& c) const {
        return home_ + QPoint(c.number(0, 0) - shift_, c.number(1, 0) + top_);
    }
    // The set finds repeats quickly, while the list keeps the order in which notes first came up.
    void note(const QString& text) {
        if (!noted_.contains(text)) {
            noted_.insert(text);
            notes_ << text;
        }
    }
    void notDrawn(const ZplCommand& c) { note(QStringLiteral("not drawn: ") + QString::fromLatin1(c.name())); }

    void nothing(const ZplCommand&) {}
    void labelHome(const ZplCommand& c) { home_ = QPoint(c.number(0, 0), c.number(1, 0)); }
    void labelShift(const ZplCommand& c) { shift_ = c.number(0, 0); }
    void labelTop(const ZplCommand& c) { top_ = std::clamp(c.number(0, 0), -kMaxLabelTop, kMaxLabelTop); }
    void labelReverse(const ZplCommand& c) { labelReverse_ = c.flag(0, false); }
    void printOrientation(const ZplCommand& c) { invert_ = c.letter(0, 'N') == 'I'; }
    void mirror(const ZplCommand& c) { mirror_ = c.flag(0, false); }
    void units(const ZplCommand& c) {
        if (c.letter(0, 'D') != 'D') note(QStringLiteral("not drawn: ^MU in inches or millimetres (drawn in dots)"));
    }
    void fieldOrigin(const ZplCommand& c) {
        field_.placement.origin = position(c);
        field_.placement.typeset = false;
    }
    void fieldTypeset(const ZplCommand& c) {
        field_.placement.origin = position(c);
        field_.placement.typeset = true;
    }
    // Appends, so several ^FD or ^FV commands before one ^FS join into one text, whereas ^SN
    // replaces what was there.
    void fieldData(const ZplCommand& c) { field_.data = field_.data.value_or(QByteArray()).append(c.parameters); }
    // ^SN: the first value of a serial number prints as the field's data.
    void serialNumber(const ZplCommand& c) { field_.data = c.parameter(0); }
    void fieldReverse(const ZplCommand&) { field_.placement.reverse = true; }
    void fieldHex(const ZplCommand& c) { field_.hexIndicator = c.parameters.isEmpty() ? '_' : c.parameters[0]; }
    void fieldNumber(const ZplCommand& c) { field_.number = c.number(0, 0); }
    // An absent letter keeps the current orientation. The setting outlasts ^FS and serves later
    // fields that give no turn of their own.
    void fieldOrientation(const ZplCommand& c) { orientation_ = c.letter(0, orientation_); }
    void fieldParameter(const ZplCommand& c) {
        field_.parameter = {c.letter(0, 'H'), std::max(0, c.number(1, 0))};
    }
    void fieldBlock(const ZplCommand& c) {
        // Negative sizes become 0 and at least one line is allowed. The indent between lines, the
        // third value, may stay negative.
        field_.block = FieldBlock{std::max(0, c.number(0, 0)), std::max(1, c.number(1, 1)), c.number(2, 0),
                                  c.letter(3, 'L'), std::max(0, c.number(4, 0)), false};
    }
    // ^TBo,w,h: a block as wide and tall as given; what does not fit is cut.
    void textBlock(const ZplCommand& c) {
        // The orientation doubles as the sign that ^TB gave one, with '\0' for none. The line
        // count is left at 0 here because it depends on the font height, which is known only when
        // the text is drawn.
        textBlockOrientation_ = c.letter(0, '\0');
        textBlockHeight_ = std::max(1, c.number(2, 1));
        field_.block = FieldBlock{std::max(0, c.number(1, 0)), 0, 0, 'L', 0, true};
    }
    void charset(const ZplCommand& c) {
        const int value = c.number(0, kCharsetDefault);
        if (value == kCharsetDefault || value == kCharsetWindows1252 || value == kCharsetUtf8) {
            charset_ = value;
        } else {
            note(QStringLiteral("not drawn: ^CI%1 (read as the default character set)").arg(value));
            charset_ = kCharsetDefault;
        }
    }
    void changeFont(const ZplCommand& c) {
        // A missing name keeps the present font, so "^CF,30" changes the size alone. A size left
        // out becomes 0 instead of keeping its earlier value.
        const char name = c.letter(0, defaultFont_.name);
        defaultFont_ = {name, 'N', std::max(0, c.number(1, 0)), std::max(0, c.number(2, 0))};
    }
    void font(const ZplCommand& c) {
        // ^Afo,h,w: the font name and orientation stand together before the first comma.
        const QByteArray nameAndTurn = c.parameter(0).trimmed().toUpper();
        const char name = nameAndTurn.isEmpty() ? defaultFont_.name : nameAndTurn[0];
        // "^A0R" turns this field only, while "^A0" takes the ^FW orientation in force at this
        // point.
        const char turn = nameAndTurn.size() > 1 ? nameAndTurn[1] : orientation_;
        field_.font = FontSettings{name, turn, std::max(0, c.number(1, 0)), std::max(0, c.number(2, 0))};
        namedFont_ = false;
    }
    // ^A@o,h,w,d:o.x names a font file: drawn as a scalable font.
    void namedFont(const ZplCommand& c) {
        field_.font = FontSettings{'0', c.letter(0, orientation_), std::max(0, c.number(1, 0)), std::max(0, c.number(2, 0))};
        namedFont_ = true;
    }
    void barcodeDefaults(const ZplCommand& c) {
        // Values left out keep the current ones. Barcode commands receive these defaults as they
        // are read, so ^BY has to come before them.
        moduleWidth_ = std::clamp(c.number(0, moduleWidth_), 1, 100);
        barHeight_ = std::max(1, c.number(2, barHeight_));
    }
    void graphicField(const ZplCommand& c);
    void recallGraphic(const ZplCommand& c);
    void imageMove(const ZplCommand& c);
    void imageLoad(const ZplCommand& c);
    void storeFormat(const ZplCommand& c) {
        // Makes `run` stop after this command and `drawLabel` return a null image, even if fields
        // were already painted.
        prints_ = false;
        note(QStringLiteral("nothing printed: the format is stored as %1").arg(PrinterMemory::objectName(c.parameter(0), ".ZPL")));
    }
    void fieldSeparator(const ZplCommand&) {
        // Draw first, then reset: the field and the per-field ^TB and ^A@ marks must not leak into
        // the next field. Label-wide settings are left as they are.
        drawField();
        field_ = Field{};
        textBlockOrientation_ = '\0';
        namedFont_ = false;
    }

    std::optional<QImage> storedGraphic(const ZplCommand& c);
    bool withinInk(qint64 area);
    void drawField();
    void drawTextField(const QString& text);

    QPainter painter_;
    int dpi_;
    const PrinterMemory& memory_;
    const ExpandedFormat* format_ = nullptr;
    QStringList notes_;
    QSet<QString> noted_;
    Field field_;
    QPoint home_;
    int shift_ = 0;
    int top_ = 0;
    bool labelReverse_ = false;
    bool invert_ = false;
    bool mirror_ = false;
    bool prints_ = true;
    char orientation_ = 'N';
    char textBlockOrientation_ = '\0';
    int textBlockHeight_ = 0;
    bool namedFont_ = false;
    FontSettings defaultFont_;
    int moduleWidth_ = 2;
    int barHeight_ = 10;
    int charset_ = kCharsetDefault;
    // Dots in the label, the unit in which the ink limit is measured.
    qint64 labelArea_;
    // Ink counted so far over the whole format. It only grows, so once the limit is passed, later
    // fields are refused too.
    qint64 inked_ = 0;
};

// Commands this printer knows; ^PW, ^LL and ^PQ are read before drawing, downloads and
// deletions (~DG, ^ID, ^CW) when the format arrives, and print settings (speed, darkness,
// media, sensors, calibration) leave nothing to draw.
const LabelPainter::Entry LabelPainter::kHandlers[] = {
    {"^XA", &LabelPainter::nothing},          {"^XZ", &LabelPainter::nothing},
    {"^FX", &LabelPainter::nothing},          {"~HS", &LabelPainter::nothing},
    {"^PW", &LabelPainter::nothing},          {"^LL", &LabelPainter::nothing},
    {"^PQ", &LabelPainter::nothing},          {"^PR", &LabelPainter::nothing},
    {"^MD", &LabelPainter::nothing},          {"~SD", &LabelPainter::nothing},
    {"^MM", &LabelPainter::nothing},          {"^MN", &LabelPainter::nothing},
    {"^MT", &LabelPainter::nothing},          {"^MF", &LabelPainter::nothing},
    {"^JU", &LabelPainter::nothing},          {"^JM", &LabelPainter::nothing},
    {"^JZ", &LabelPainter::nothing},          {"^JS", &LabelPainter::nothing},
    {"^JT", &LabelPainter::nothing},          {"~JA", &LabelPainter::nothing},
    {"~JC", &LabelPainter::nothing},          {"~JS", &LabelPainter::nothing},
    {"~TA", &LabelPainter::nothing},          {"^PF", &LabelPainter::nothing},
    {"^XB", &LabelPainter::nothing},          {"^XS", &LabelPainter::nothing},
    {"^ML", &LabelPainter::nothing},          {"^MW", &LabelPainter::nothing},
    {"^PA", &LabelPainter::nothing},          {"^SZ", &LabelPainter::nothing},
    {"^KD", &LabelPainter::nothing},          {"^CV", &LabelPainter::nothing},
    {"^CC", &LabelPainter::nothing},          {"~CC", &LabelPainter::nothing},
    {"^CT", &LabelPainter::nothing},          {"~CT", &LabelPainter::nothing},
    {"^CW", &LabelPainter::nothing},          {"~DG", &LabelPainter::nothing},
    {"^ID", &LabelPainter::nothing},          {"^MU", &LabelPainter::units},
    {"^LH", &LabelPainter::labelHome},        {"^LS", &LabelPainter::labelShift},
    {"^LT", &LabelPainter::labelTop},         {"^LR", &LabelPainter::labelReverse},
    {"^PO", &LabelPainter::printOrientation}, {"^PM", &LabelPainter::mirror},
    {"^FO", &LabelPainter::fieldOrigin},      {"^FT", &LabelPainter::fieldTypeset},
    {"^FD", &LabelPainter::fieldData},        {"^FV", &LabelPainter::fieldData},
    {"^SN", &LabelPainter::serialNumber},     {"^FS", &LabelPainter::fieldSeparator},
    {"^FB", &LabelPainter::fieldBlock},       {"^TB", &LabelPainter::textBlock},
    {"^FR", &LabelPainter::fieldReverse},     {"^FH", &LabelPainter::fieldHex},
    {"^FN", &LabelPainter::fieldNumber},      {"^FP", &LabelPainter::fieldParameter},
    {"^FW", &LabelPainter::fieldOrientation}, {"^CI", &LabelPainter::charset},
    {"^CF", &LabelPainter::changeFont},       {"^A", &LabelPainter::font},
    {"^A@", &LabelPainter::namedFont},        {"^BY", &LabelPainter::barcodeDefaults},
    {"^GF", &LabelPainter::graphicField},     {"^XG", &LabelPainter::recallGraphic},
    {"^IM", &LabelPainter::imageMove},        {"^IL", &LabelPainter::imageLoad},
    {"^DF", &LabelPainter::storeFormat},
};

// The hash is built on the first call and shared by later painters. An unknown name yields a null
// handler, which `run` turns into a note.
LabelPainter::Handler LabelPainter::handlerOf(const QByteArray& name) {
    static const QHash<QByteArray, Handler> handlers = [] {
        QHash<QByteArray, Handler> table;
        for (const Entry& e : kHandlers) table.insert(e.name, e.handler);
        return table;
    }();
    return handlers.value(name);
}

void LabelPainter::run(const ExpandedFormat& format) {
    format_ = &format;
    for (const QString& n : format.notes) note(n);
    for (const LabelCommand& command : format.commands) {
        const ZplCommand& c = *command.command;
        // Set before the command is handled, because ^FS draws at once and reads it.
        field_.recalled = command.recalled;
        // Shapes and barcodes are recognised by their own readers and are not in the handler
        // table. They only fill the field here; painting waits for ^FS, so a ^FR that follows
        // still applies.
        if (auto shape = readShapeCommand(c)) {
            field_.shape = shape;
        } else if (auto barcode = readBarcodeCommand(c, moduleWidth_, barHeight_, orientation_)) {
            field_.barcode = barcode;
        } else if (const Handler handler = handlerOf(c.name())) {
            (this->*handler)(c);
        } else {
            notDrawn(c);
        }
        // A stored format is not printed: nothing after ^DF counts.
        if (!prints_) return;
    }
}

// ^GFa,b,c,d,data: A hexadecimal (or :B64:/:Z64:), B binary, C compressed binary.
void LabelPainter::graphicField(const ZplCommand& c) {
    const char type = c.letter(0, 'A');
    const GraphicEncoding encoding = type == 'B' ? GraphicEncoding::Binary
                                     : type == 'C' ? GraphicEncoding::CompressedBinary
                                                   : GraphicEncoding::AsciiHex;
    const GraphicLayout layout{c.number(2, 0), c.number(3, 0)};
    // The data is everything from the fifth parameter on, taken as one piece since binary bytes
    // may include commas. The last argument caps the decoded size.
    DecodedGraphic graphic = decodeGraphic(c.rest(4), layout, encoding, kMaxFormatBytes);
    if (!graphic.problem.isEmpty()) {
        note(QStringLiteral("not drawn: ^GF (%1)").arg(graphic.problem));
        return;
    }
    field_.graphic = GraphicField{std::move(graphic.image), 1, 1};
}

std::optional<QImage> LabelPainter::storedGraphic(const ZplCommand& c) {
    const QString name = PrinterMemory::objectName(c.parameter(0), ".GRF");
    // QImage shares its pixels between copies, so returning it by value does not duplicate the
    // graphic.
    if (const QImage* image = memory_.graphic(name)) return *image;
    note(QStringLiteral("not drawn: ^%1 %2 (no such graphic is stored)").arg(QString::fromLatin1(c.code), name));
    return std::nullopt;
}

// ^XGd:o.x,mx,my
void LabelPainter::recallGraphic(const ZplCommand& c) {
    if (auto image = storedGraphic(c)) {
        // Magnification is kept within 1 to 10 on each axis, so "^XGR:A.GRF,0,50" draws at 1 by
        // 10.
        field_.graphic = GraphicField{*image, std::clamp(c.number(1, 1), 1, 10), std::clamp(c.number(2, 1), 1, 10)};
    }
}

// ^IMd:o.x: the graphic at the field origin, as it was stored.
void LabelPainter::imageMove(const ZplCommand& c) {
    if (auto image = storedGraphic(c)) field_.graphic = GraphicField{*image, 1, 1};
}

// ^ILd:o.x: the graphic at the label's top left corner, under the fields.
void LabelPainter::imageLoad(const ZplCommand& c) {
    if (auto image = storedGraphic(c)) {
        // A default placement ignores the label home and any ^FO. The graphic is drawn right away,
        // not at ^FS, so it covers fields drawn earlier and lies under later ones.
        Placement corner;
        if (withinInk(qint64(image->width()) * image->height())) drawGraphic(painter_, corner, *image);
    }
}

// Counts what a field inks, at most a label's area each.
bool LabelPainter::withinInk(qint64 area) {
    // Each call counts at least 1, so a long run of empty fields also reaches the limit, and at
    // most one label. On an 800 by 1200 label a 2000 by 2000 box counts 960000 dots, not 4000000.
    inked_ += std::clamp<qint64>(area, 1, labelArea_);
    if (inked_ <= kMaxInkedAreas * labelArea_) return true;
    note(QStringLiteral("not drawn: the fields after the ink of %1 labels").arg(kMaxInkedAreas));
    return false;
}

void LabelPainter::drawField() {
    // The format's own numbered fields fill the recalled format's fields.
    if (format_->recalls && field_.number && !field_.recalled) return;
    field_.placement.reverse = field_.placement.reverse || labelReverse_;
    // One field draws one thing: a shape comes before a graphic, a graphic before a barcode, and a
    // barcode before plain text.
    if (field_.shape) {
        if (withinInk(qint64(field_.shape->width) * field_.shape->height)) drawShape(painter_, field_.placement, *field_.shape);
        return;
    }
    if (field_.graphic) {
        const GraphicField& g = *field_.graphic;
        if (withinInk(qint64(g.image.width()) * g.image.height() * g.magnifyX * g.magnifyY)) {
            Placement placement = field_.placement;
            // Graphics take the ^FW orientation in force at ^FS. The change is made on a copy of
            // the placement.
            placement.orientation = orientation_;
            drawGraphic(painter_, placement, g.image, g.magnifyX, g.magnifyY);
        }
        return;
    }
    std::optional<QByteArray> data = field_.data;
    // A supplied value replaces the recalled field's own data. The ^FH decoding below applies only
    // to data the field carries itself.
    if (field_.recalled && field_.number && format_->fieldValues.contains(*field_.number)) {
        data = format_->fieldValues.value(*field_.number);
    } else if (data && field_.hexIndicator) {
        data = hexDecoded(*data, *field_.hexIndicator);
    }
    // A field without data draws nothing, but empty data goes on to the barcode or text code.
    if (!data) return;
    const QString text = decoded(*data, charset_);
    if (field_.barcode) {
        const QByteArray name = field_.barcode->command.name();
        if (!drawsBarcode(field_.barcode->command.code)) {
            notDrawn(field_.barcode->command);
            return;
        }
        // An estimate made before encoding: 11 modules a character plus one extra character, and
        // at least 11 modules tall. Ten characters at module width 2 and bar height 10 count 242
        // by 22, or 5324 dots. The 64-bit cast comes first so the product does not overflow an
        // int.
        if (!withinInk(qint64(text.size() + 1) * 11 * moduleWidth_ * std::max(barHeight_, 11 * moduleWidth_))) return;
        std::optional<PrinterFont> font;
        // Passed on only when the field has its own ^A or ^A@; otherwise the barcode code receives
        // no font.
        if (field_.font) font = printerFont(*field_.font, defaultFont_, namedFont_);
        const QString why = drawBarcode(painter_, field_.placement, *field_.barcode, dpi_, text, font);
        if (!why.isEmpty()) note(QStringLiteral("not drawn: %1 (%2)").arg(QString::fromLatin1(name), why));
        return;
    }
    drawTextField(text);
}

void LabelPainter::drawTextField(const QString& text) {
    // Without ^A the sizes are passed as 0, together with the ^CF font that `printerFont` also
    // receives. A turn given by ^TB then overrides that of the font.
    FontSettings asked = field_.font.value_or(FontSettings{defaultFont_.name, orientation_, 0, 0});
    if (textBlockOrientation_) asked.orientation = textBlockOrientation_;
    // A letter counts as scalable when ^A@ was used or when memory holds a font name for it.
    const bool scalable = namedFont_ || !memory_.fontName(asked.name).isEmpty();
    bool known = true;
    const PrinterFont font = printerFont(asked, defaultFont_, scalable, &known);
    if (!known) note(QStringLiteral("font %1 is not in this printer: drawn as font 0").arg(QLatin1Char(asked.name)));
    else if (font.bitmap) note(QStringLiteral("font %1 drawn with the scalable font").arg(QLatin1Char(asked.name)));
    std::optional<FieldBlock> block = field_.block;
    // Whole lines that fit the ^TB height: 100 dots with a 30-dot font give 3. At least one line
    // is kept, and the inner maximum prevents division by zero.
    if (block && block->dropsExtraLines) block->lines = std::max(1, textBlockHeight_ / std::max(1, font.height));
    Placement placement = field_.placement;
    placement.orientation = asked.orientation;
    // A line can reach across the label from wherever its field starts.
    const QRect label = painter_.device() ? QRect(0, 0, painter_.device()->width(), painter_.device()->height()) : QRect();
    // Width plus height covers either text direction, and the absolute origin covers fields that
    // start outside the label. At (50, 100) on an 800 by 1200 label the reach is 2150.
    const double reach = label.width() + label.height() + std::abs(placement.origin.x()) + std::abs(placement.origin.y());
    // Text reports its ink through the callback while it is laid out, so it draws on the same
    // allowance as shapes and graphics.
    drawText(painter_, placement, font, field_.parameter, block, text, {reach, [this](qint64 area) { return withinInk(area); }});
}

// One row of `Step`-byte dots to one bit a dot, eight at a time so that the compiler
// can keep it in vector registers.
template <int Step>
void packRow(const uchar* in, uchar* out, int width) {
    // Values under 128 are dark and become 1, with the leftmost dot in the highest bit. A width of
    // 10 fills one whole byte here and leaves two dots for the second loop, which sets 0x80 and
    // 0x40.
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uchar byte = 0;
        for (int bit = 0; bit < 8; ++bit) byte = uchar(byte << 1 | (in[(x + bit) * Step] < 128 ? 1 : 0));
        out[x >> 3] = byte;
    }
    for (; x < width; ++x) {
        // This loop only sets bits, so the caller must have cleared the row.
        if (in[x * Step] < 128) out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
}

// The drawing to one bit a dot (1 ink), row by row: the toolkit's own conversion would
// pass through a copy of four bytes a dot. The canvas is black and white, so one byte of
// each dot tells.
QImage oneBit(const QImage& canvas) {
    QImage image(canvas.size(), QImage::Format_Mono);
    // Index 1 is black, matching the ink bits that `packRow` writes.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const bool colour = canvas.depth() == 32;
    for (int y = 0; y < canvas.height(); ++y) {
        uchar* out = image.scanLine(y);
        // A new QImage has undefined contents. Clearing also covers the padding after the last
        // dot.
        std::memset(out, 0, size_t(image.bytesPerLine()));
        if (colour) packRow<4>(canvas.constScanLine(y), out, canvas.width());
        else packRow<1>(canvas.constScanLine(y), out, canvas.width());
    }
    return image;
}

LabelFacts factsOf(const ExpandedFormat& format, int dpi) {
    // Starts from the defaults, 800 by 1200 dots at 203 dpi, and lets later commands override
    // earlier ones. Sizes of zero or less are ignored. At 203 dpi a ^PW of 2000 is cut to 832.
    LabelFacts facts{kDefaultSizeMm * dotsPerMm(dpi), 1};
    for (const LabelCommand& command : format.commands) {
        const ZplCommand& c = *command.command;
        const QByteArray name = c.name();
        if (name == "^PW" && c.number(0, 0) > 0) facts.dots.setWidth(std::min(c.number(0, 0), kHeadWidthMm * dotsPerMm(dpi)));
        if (name == "^LL" && c.number(0, 0) > 0) facts.dots.setHeight(std::min(c.number(0, 0), kMaxLengthDots));
        if (name == "^PQ") facts.copies = std::max(1, c.number(0, 1));
    }
    return facts;
}

}  // namespace

bool isPrinterResolution(int dpi) {
    return std::any_of(std::begin(kResolutions), std::end(kResolutions), [dpi](const Resolution& r) { return r.dpi == dpi; });
}

int dotsPerMm(int dpi) {
    for (const Resolution& r : kResolutions) {
        if (r.dpi == dpi) return r.dotsPerMm;
    }
    // An unlisted resolution is treated as 8 dots per mm instead of failing; `isPrinterResolution`
    // tells the two cases apart.
    return kResolutions[0].dotsPerMm;
}

LabelFacts readLabelFacts(QByteArrayView format, int dpi, const PrinterMemory& memory) {
    return factsOf(expandFormat(format, memory), dpi);
}

LabelDrawing drawLabel(QByteArrayView format, int dpi, const PrinterMemory& memory) {
    const ExpandedFormat expanded = expandFormat(format, memory);
    const LabelFacts facts = factsOf(expanded, dpi);
    LabelDrawing drawing{{}, facts.copies, {}};
    // The toolkit draws fastest on four bytes a dot; a large label takes one, so that the
    // largest stays near 80 MB. The result keeps one bit.
    const qint64 dots = qint64(facts.dots.width()) * facts.dots.height();
    // The default label at 203 dpi has 960000 dots and gets colour. One of 832 by 32000 has about
    // 26.6 million and gets grey.
    QImage canvas(facts.dots, dots <= kMaxColourDots ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    bool inverts = false;
    bool mirrors = false;
    {
        // The inner scope ends the QPainter before the canvas is read and released below. What is
        // needed from the painter is copied out first.
        LabelPainter painter(canvas, dpi, memory);
        painter.run(expanded);
        drawing.notes = painter.notes();
        // The image stays null, which tells callers that nothing prints; copies and notes are
        // still returned.
        if (!painter.prints()) return drawing;
        inverts = painter.invertsLabel();
        mirrors = painter.mirrorsLabel();
    }
    QImage image = oneBit(canvas);
    // Frees the large canvas before mirroring, which may allocate a second one-bit image.
    canvas = QImage();
    // Inverting is a half turn, meaning a flip on both axes, and mirroring flips left to right.
    // With both set the horizontal flips cancel and only the vertical one remains.
    if (inverts || mirrors) image = image.mirrored(inverts != mirrors, inverts);
    // 8 dots per mm become 8000 per metre, so the image carries its real print size.
    const double dotsPerMetre = dotsPerMm(dpi) * 1000.0;
    image.setDotsPerMeterX(int(dotsPerMetre));
    image.setDotsPerMeterY(int(dotsPerMetre));
    drawing.image = std::move(image);
    return drawing;
}

}  // namespace virtualprinter
