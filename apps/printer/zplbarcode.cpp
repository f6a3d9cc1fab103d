#include "zplbarcode.h"

#include <QPainterPath>
#include <cmath>
#include <memory>
#include <zint.h>

#include "code128.h"
#include "gs1.h"

namespace virtualprinter {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// How one command's symbol is made: set-up of the libzint symbol and the data, and the
// dots per module. Returns why it cannot be drawn.
struct Setup {
    zint_symbol& symbol;
    QString& data;
    double module = 1;  // dots per module (a linear symbol's narrow bar)
};
using SetUp = QString (*)(const BarcodeSettings&, int dpi, Setup&);

// Where a linear symbol's command keeps its height and interpretation line flags; -1 for
// two-dimensional symbols, which have none.
struct Symbology {
    const char* code;
    int zint;  // 0: drawn here (Code 128)
    SetUp setUp;
    int heightAt = -1;
    int lineAt = -1;
    int aboveAt = -1;
};

QString noSetUp(const BarcodeSettings&, int, Setup&) { return {}; }

// ^B3o,e,h,f,g: e adds the modulo-43 check digit.
QString setUpCode39(const BarcodeSettings& b, int, Setup& s) {
    if (b.command.flag(1, false)) s.symbol.option_2 = 1;
    return {};
}
// ^B2o,h,f,g,e and ^BAo,h,f,g,e: e adds (Interleaved 2 of 5) or shows (Code 93) check digits.
QString setUpInterleaved(const BarcodeSettings& b, int, Setup& s) {
    if (b.command.flag(4, false)) s.symbol.option_2 = 1;
    return {};
}
// ^B1o,e,h,f,g: e is one check digit (Y) or two (N).
QString setUpCode11(const BarcodeSettings& b, int, Setup& s) {
    s.symbol.option_2 = b.command.flag(1, false) ? 1 : 0;
    return {};
}
// ^BKo,e,h,f,g,k,l: the start and stop characters stand around the data.
QString setUpCodabar(const BarcodeSettings& b, int, Setup& s) {
    s.data = QLatin1Char(b.command.letter(5, 'A')) + s.data + QLatin1Char(b.command.letter(6, 'A'));
    return {};
}

// QR field data: error correction (H, Q, M, L), input mode (A automatic, M manual with a
// character mode: N, A, or B and a four-digit count), a comma, then the data.
// ^BQa,b,c,d,e: c is the module size, by default as the printer's resolution has it.
QString setUpQr(const BarcodeSettings& b, int dpi, Setup& s) {
    static const QString levels = QStringLiteral("LMQH");
    const QString data = s.data;
    s.symbol.option_1 = 2;
    if (data.size() >= 3 && data[2] == QLatin1Char(',')) {
        if (const qsizetype level = levels.indexOf(data[0].toUpper()); level >= 0) s.symbol.option_1 = int(level) + 1;
        s.data = data.mid(3);
        if (data[1].toUpper() == QLatin1Char('M') && !s.data.isEmpty()) {
            s.data = s.data.mid(s.data[0].toUpper() == QLatin1Char('B') ? 5 : 1);
        }
    }
    const int magnification = b.command.number(2, 0);
    s.module = magnification > 0 ? std::min(magnification, 100) : dpi >= 600 ? 6 : dpi >= 300 ? 3 : 2;
    return {};
}

// Data Matrix escapes with the g character (default '~'): g1 FNC1 (at the start a GS1
// symbol, later a separator), gdNNN the character NNN, gg the character itself.
QString dataMatrixData(const QString& data, QChar escape, bool& gs1) {
    QString out;
    gs1 = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != escape || i + 1 >= data.size()) {
            out += data[i];
            continue;
        }
        const QChar next = data[i + 1];
        if (next == escape) {
            out += escape;
            ++i;
        } else if (next == QLatin1Char('1')) {
            if (out.isEmpty()) gs1 = true;
            else out += QChar(0x1D);
            ++i;
        } else if (next.toLower() == QLatin1Char('d') && i + 4 < data.size()) {
            out += QChar(data.mid(i + 2, 3).toInt() & 0xFF);
            i += 4;
        } else {
            ++i;  // structured append, reader programming and the like: not drawn here
        }
    }
    return out;
}

// ^BXo,h,s,c,r,f,g,a: h module size (0: from ^BY's height), s quality (only 200, the
// Reed-Solomon code, is drawn), c and r the size, g the escape character, a 2 for rectangles.
QString setUpDataMatrix(const BarcodeSettings& b, int, Setup& s) {
    const int quality = b.command.number(2, 0);
    if (quality != 200) return QStringLiteral("quality %1: only ECC 200 symbols are drawn").arg(quality);
    const QByteArray escape = b.command.parameter(6);
    bool gs1 = false;
    s.data = dataMatrixData(s.data, escape.isEmpty() ? QLatin1Char('~') : QChar::fromLatin1(escape[0]), gs1);
    if (gs1) {
        const QByteArray bracketed = gs1Bracketed(s.data.toLatin1());
        if (!bracketed.isEmpty()) {
            s.data = QString::fromLatin1(bracketed);
            s.symbol.input_mode = GS1_MODE | GS1NOCHECK_MODE;
        }
    }
    static const int kSquares[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
    const int asked = std::max(b.command.number(3, 0), b.command.number(4, 0));
    for (int i = 0; asked > 0 && i < int(std::size(kSquares)); ++i) {
        if (kSquares[i] >= asked) {
            s.symbol.option_2 = i + 1;
            break;
        }
    }
    if (b.command.number(7, 1) != 2) s.symbol.option_3 = DM_SQUARE;
    s.module = b.command.number(1, 0);
    return {};
}

// ^B7o,h,s,c,r,t: h row height in modules, s security level, c columns, r rows, t
// truncated. "\&" is a line end and "\\" a backslash in the data.
QString setUpPdf417(const BarcodeSettings& b, int, Setup& s) {
    if (b.command.flag(5, false)) s.symbol.symbology = BARCODE_PDF417COMP;
    s.symbol.option_1 = std::clamp(b.command.number(2, 0), 0, 8);
    s.symbol.option_2 = std::clamp(b.command.number(3, 0), 0, 30);
    const int rows = b.command.number(4, 0);
    if (rows >= 3 && rows <= 90) s.symbol.option_3 = rows;
    s.data.replace(QStringLiteral("\\&"), QStringLiteral("\r\n")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    s.module = b.moduleWidth;
    return {};
}

// ^BDm,n,t: modes 2 and 3 begin with the high priority message (class of service,
// country, postal code), which goes to the symbol's primary message.
QString setUpMaxiCode(const BarcodeSettings& b, int, Setup& s) {
    const int mode = std::clamp(b.command.number(0, 2), 2, 6);
    s.symbol.option_1 = mode;
    const int count = b.command.number(2, 1);
    if (count > 1) {
        s.symbol.structapp.count = std::min(count, 8);
        s.symbol.structapp.index = std::clamp(b.command.number(1, 1), 1, s.symbol.structapp.count);
    }
    if (mode == 2 || mode == 3) {
        const int postal = mode == 2 ? 9 : 6;
        if (s.data.size() < 6 + postal) return QStringLiteral("its high priority message is too short");
        const QByteArray primary = (s.data.mid(6, postal) + s.data.mid(3, 3) + s.data.left(3)).toLatin1();
        qstrncpy(s.symbol.primary, primary.constData(), sizeof s.symbol.primary);
        s.data = s.data.mid(6 + postal);
    }
    return {};
}

// ^B0a,b,c,d,e,f,g (also ^BO): b module size, d error correction percentage (1-99),
// compact (101-104) or full (201-232) layers, or 300 for a rune; e a reader menu symbol.
QString setUpAztec(const BarcodeSettings& b, int dpi, Setup& s) {
    const int magnification = b.command.number(1, 0);
    s.module = magnification > 0 ? std::min(magnification, 10) : dpi >= 600 ? 6 : dpi >= 300 ? 3 : 2;
    const int size = b.command.number(3, 0);
    if (size >= 1 && size <= 99) s.symbol.option_1 = size <= 10 ? 1 : size <= 23 ? 2 : size <= 36 ? 3 : 4;
    if (size >= 101 && size <= 104) s.symbol.option_2 = size - 100;
    if (size >= 201 && size <= 232) s.symbol.option_2 = size - 200 + 4;
    if (size == 300) s.symbol.symbology = BARCODE_AZRUNE;
    if (b.command.flag(4, false)) s.symbol.output_options |= READER_INIT;
    return {};
}

const Symbology kSymbologies[] = {
    {"BC", 0, noSetUp, 1, 2, 3},
    {"B3", BARCODE_CODE39, setUpCode39, 2, 3, 4},
    {"BE", BARCODE_EANX, noSetUp, 1, 2, 3},
    {"B8", BARCODE_EANX, noSetUp, 1, 2, 3},
    {"BU", BARCODE_UPCA, noSetUp, 1, 2, 3},
    {"B9", BARCODE_UPCE, noSetUp, 1, 2, 3},
    {"B2", BARCODE_C25INTER, setUpInterleaved, 1, 2, 3},
    {"B1", BARCODE_CODE11, setUpCode11, 2, 3, 4},
    {"BA", BARCODE_CODE93, noSetUp, 1, 2, 3},
    {"BK", BARCODE_CODABAR, setUpCodabar, 2, 3, 4},
    {"BQ", BARCODE_QRCODE, setUpQr},
    {"BX", BARCODE_DATAMATRIX, setUpDataMatrix},
    {"B7", BARCODE_PDF417, setUpPdf417},
    {"BD", BARCODE_MAXICODE, setUpMaxiCode},
    {"B0", BARCODE_AZTEC, setUpAztec},
    {"BO", BARCODE_AZTEC, setUpAztec},
};

const Symbology* symbologyOf(const QByteArray& code) {
    for (const Symbology& s : kSymbologies) {
        if (code == s.code) return &s;
    }
    return nullptr;
}

bool printsOwnDigits(int zint) { return zint == BARCODE_EANX || zint == BARCODE_UPCA || zint == BARCODE_UPCE; }

// A MaxiCode symbol is 1.11 inches wide whatever the printer's resolution.
constexpr double kMaxiCodeWidthInches = 1.11;
// Between the bars and their interpretation line.
constexpr double kLineGapModules = 2;
// The interpretation line's font when the field sets none: scalable, as tall as nine modules.
constexpr int kLineFontModules = 9;

QPolygonF hexagon(const zint_vector_hexagon& h, double unit) {
    QPolygonF points;
    const double radius = h.diameter * unit / 2;
    for (int k = 0; k < 6; ++k) {
        const double angle = (h.rotation + 90 + 60 * k) * M_PI / 180;
        points << QPointF(h.x * unit + radius * std::cos(angle), h.y * unit - radius * std::sin(angle));
    }
    return points;
}

// The drawing libzint made, `unit` dots to its unit, shifted down by `top`.
void drawVector(QPainter& painter, const zint_vector& vector, double unit, double top, bool withText) {
    const QBrush ink = painter.brush();
    painter.translate(0, top);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        painter.fillRect(QRectF(r->x * unit, r->y * unit, r->width * unit, r->height * unit), ink);
    }
    for (const zint_vector_hexagon* h = vector.hexagons; h; h = h->next) {
        QPainterPath path;
        path.addPolygon(hexagon(*h, unit));
        painter.fillPath(path, ink);
    }
    for (const zint_vector_circle* c = vector.circles; c; c = c->next) {
        const double radius = c->diameter * unit / 2;
        QPainterPath path;
        path.addEllipse(QPointF(c->x * unit, c->y * unit), radius + c->width * unit / 2, radius + c->width * unit / 2);
        if (c->width > 0) path.addEllipse(QPointF(c->x * unit, c->y * unit), radius - c->width * unit / 2, radius - c->width * unit / 2);
        painter.fillPath(path, c->colour ? QBrush(Qt::white) : ink);
    }
    for (const zint_vector_string* s = withText ? vector.strings : nullptr; s; s = s->next) {
        const int size = std::max(1, int(std::lround(s->fsize * unit)));
        const PrinterFont font = printerFont({'0', 'N', size, size}, {}, true);
        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double width = textWidth(font, line);
        const double left = s->halign == 1 ? s->x * unit : s->halign == 2 ? s->x * unit - width : s->x * unit - width / 2;
        drawTextLine(painter, font, QPointF(left, s->y * unit - font.baseline), line);
    }
    painter.translate(0, -top);
}

struct Interpretation {
    bool shown = false;
    bool above = false;
    PrinterFont font;
    QString text;

    double depth(double module) const { return shown ? font.height + kLineGapModules * module : 0; }
};

QString drawLinear(QPainter& painter, Placement placement, const BarcodeSettings& b, const Symbology& s, int dpi,
                   const QString& data, Interpretation line) {
    const ZplCommand& c = b.command;
    const double module = std::max(1, b.moduleWidth);
    const int height = std::max(1, c.number(s.heightAt, b.barHeight));
    line.shown = c.flag(s.lineAt, true);
    const char mode = s.zint ? 'N' : c.letter(5, 'N');
    line.above = c.flag(s.aboveAt, mode == 'U');

    Symbol symbol;
    std::vector<bool> modules;
    if (!s.zint) {
        static const char kModes[] = "NUAD";
        const auto m = std::max<qsizetype>(0, QByteArrayView(kModes).indexOf(mode));
        const Code128Symbol code = encodeCode128(data.toLatin1(), Code128Mode(m), c.flag(4, false));
        modules = code.modules;
        line.text = code.interpretation;
    } else {
        symbol.reset(ZBarcode_Create());
        symbol->symbology = s.zint;
        symbol->input_mode = UNICODE_MODE;
        symbol->output_options = BARCODE_NO_QUIET_ZONES;
        QString text = data;
        Setup setup{*symbol, text, module};
        if (const QString why = s.setUp(b, dpi, setup); !why.isEmpty()) return why;
        symbol->height = float(height / module);
        symbol->show_hrt = line.shown && !line.above && printsOwnDigits(s.zint) ? 1 : 0;
        const QByteArray bytes = text.toUtf8();
        if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              int(bytes.size()), 0) >= ZINT_ERROR) {
            return QString::fromUtf8(symbol->errtxt);
        }
        line.text = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
        if (symbol->show_hrt) line.shown = false;
    }

    // Zint measures in half modules.
    const double unit = module / 2;
    const double barsWidth = symbol ? symbol->vector->width * unit : double(modules.size()) * module;
    const double drawnHeight = symbol ? symbol->vector->height * unit : height;
    const double top = line.above ? line.depth(module) : 0;
    painter.save();
    placement.orientation = b.orientation;
    beginField(painter, placement, QSizeF(barsWidth, top + std::max<double>(drawnHeight, height) + (line.above ? 0 : line.depth(module))),
               QPointF(0, top + height));
    if (symbol) {
        drawVector(painter, *symbol->vector, unit, top, true);
    } else {
        for (size_t i = 0; i < modules.size(); ++i) {
            size_t end = i;
            while (end < modules.size() && modules[end]) ++end;
            if (end > i) painter.fillRect(QRectF(i * module, top, (end - i) * module, height), painter.brush());
            i = end;
        }
    }
    if (line.shown) {
        const double width = textWidth(line.font, line.text);
        const double y = line.above ? 0 : height + kLineGapModules * module;
        drawTextLine(painter, line.font, QPointF((barsWidth - width) / 2, y), line.text);
    }
    painter.restore();
    return {};
}

QString drawMatrix(QPainter& painter, Placement placement, const BarcodeSettings& b, const Symbology& s, int dpi,
                   const QString& data) {
    Symbol symbol(ZBarcode_Create());
    symbol->symbology = s.zint;
    symbol->input_mode = UNICODE_MODE;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    QString text = data;
    Setup setup{*symbol, text, 1};
    if (const QString why = s.setUp(b, dpi, setup); !why.isEmpty()) return why;
    const QByteArray bytes = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >= ZINT_ERROR) {
        return QString::fromUtf8(symbol->errtxt);
    }
    const int rows = std::max(1, symbol->rows);
    if (s.zint == BARCODE_DATAMATRIX && setup.module <= 0) setup.module = std::max(1, int(std::lround(double(b.barHeight) / rows)));
    if (s.zint == BARCODE_PDF417) {
        // Row height: the command's modules, else the ^BY height shared by the rows.
        const int rowModules = b.command.number(1, 0);
        const double rowDots = rowModules > 0 ? rowModules * setup.module : std::max(1.0, std::floor(double(b.barHeight) / rows));
        symbol->height = float(rowDots / setup.module * rows);
    }
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR) return QString::fromUtf8(symbol->errtxt);
    const zint_vector& vector = *symbol->vector;
    double unit = std::max(1.0, setup.module) / 2;
    if (s.zint == BARCODE_MAXICODE) unit = kMaxiCodeWidthInches * dpi / vector.width;
    painter.save();
    placement.orientation = s.zint == BARCODE_MAXICODE ? 'N' : b.orientation;
    beginField(painter, placement, QSizeF(vector.width * unit, vector.height * unit), QPointF(0, vector.height * unit));
    drawVector(painter, vector, unit, 0, false);
    painter.restore();
    return {};
}

}  // namespace

std::optional<BarcodeSettings> readBarcodeCommand(const ZplCommand& command, int moduleWidth, int barHeight,
                                                  char defaultOrientation) {
    if (command.prefix != '^' || !command.code.startsWith('B') || command.code == "BY" || command.code.size() != 2) {
        return std::nullopt;
    }
    BarcodeSettings barcode{command, defaultOrientation, moduleWidth, barHeight};
    // MaxiCode has no orientation; every other bar code takes it first.
    if (command.code != "BD") barcode.orientation = command.letter(0, defaultOrientation);
    return barcode;
}

bool drawsBarcode(const QByteArray& code) { return symbologyOf(code) != nullptr; }

QString drawBarcode(QPainter& painter, Placement placement, const BarcodeSettings& barcode, int dpi, const QString& data,
                    const std::optional<PrinterFont>& font) {
    const Symbology* s = symbologyOf(barcode.command.code);
    if (!s) return QStringLiteral("a bar code this printer does not draw");
    if (s->heightAt < 0) return drawMatrix(painter, placement, barcode, *s, dpi, data);
    const int size = kLineFontModules * std::max(1, barcode.moduleWidth);
    Interpretation line;
    line.font = font.value_or(printerFont({'0', 'N', size, size}, {}, true));
    return drawLinear(painter, placement, barcode, *s, dpi, data, line);
}

}  // namespace virtualprinter
