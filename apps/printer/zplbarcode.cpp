#include "zplbarcode.h"

#include <memory>
#include <zint.h>

#include "labelfont.h"

namespace virtualprinter {

namespace {

// Where each bar code command keeps its settings; -1 where it has none.
struct Symbology {
    const char* command;
    int zint;
    int heightAt;
    int interpretationAt;
    int checkDigitAt;
};
const Symbology kSymbologies[] = {
    {"BC", BARCODE_CODE128, 1, 2, -1},
    {"B3", BARCODE_CODE39, 2, 3, 1},
    {"BE", BARCODE_EANX, 1, 2, -1},
    {"B2", BARCODE_C25INTER, 1, 2, 4},
    {"BQ", BARCODE_QRCODE, -1, -1, -1},
};

const Symbology* symbologyOf(const QByteArray& code) {
    for (const Symbology& s : kSymbologies) {
        if (code == s.command) return &s;
    }
    return nullptr;
}

bool yes(const QByteArray& flag, bool otherwise) {
    return flag.isEmpty() ? otherwise : flag.toUpper() == "Y";
}

// Code 128 data may carry subset switches (">;", ">:", ">9", ">5", ">6", ">7") that only
// steer the encoding, and ">>" for a '>'.
QString withoutSubsetSwitches(const QString& data) {
    QString out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == QLatin1Char('>') && i + 1 < data.size()) {
            if (QStringLiteral(";:9567").contains(data[i + 1])) {
                ++i;
                continue;
            }
            if (data[i + 1] == QLatin1Char('>')) ++i;
        }
        out += data[i];
    }
    return out;
}

// QR field data: error correction (H, Q, M, L), input mode (A automatic, M manual with a
// character mode: N, A, or B and a four-digit count), a comma, then the data.
struct QrData {
    int errorCorrection = 2;
    QString text;
};

QrData qrData(const QString& data) {
    static const QString levels = QStringLiteral("LMQH");
    QrData qr;
    qr.text = data;
    if (data.size() < 3 || data[2] != QLatin1Char(',')) return qr;
    if (const qsizetype level = levels.indexOf(data[0].toUpper()); level >= 0) qr.errorCorrection = int(level) + 1;
    qr.text = data.mid(3);
    if (data[1].toUpper() == QLatin1Char('M') && !qr.text.isEmpty()) {
        qr.text = qr.text.mid(qr.text[0].toUpper() == QLatin1Char('B') ? 5 : 1);
    }
    return qr;
}

// ^BQ's default module size follows the printer's resolution.
int defaultMagnification(int dpi) { return dpi >= 600 ? 6 : dpi >= 300 ? 3 : 2; }

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

std::optional<BarcodeSettings> readBarcodeCommand(const ZplCommand& command, int defaultHeight, char defaultOrientation) {
    const Symbology* symbology = command.prefix == '^' ? symbologyOf(command.code) : nullptr;
    if (!symbology) return std::nullopt;
    BarcodeSettings barcode;
    barcode.command = command.name();
    const QByteArray orientation = command.parameter(0).toUpper();
    barcode.orientation = orientation.isEmpty() ? defaultOrientation : orientation[0];
    const auto at = [&](int index) { return index < 0 ? QByteArray() : command.parameter(index); };
    barcode.height = at(symbology->heightAt).isEmpty() ? defaultHeight : at(symbology->heightAt).toInt();
    barcode.interpretation = symbology->interpretationAt >= 0 && yes(at(symbology->interpretationAt), true);
    barcode.checkDigit = yes(at(symbology->checkDigitAt), false);
    if (symbology->zint == BARCODE_QRCODE) barcode.magnification = command.parameter(2).toInt();
    return barcode;
}

QString drawBarcode(QPainter& painter, Placement placement, const BarcodeSettings& barcode, int moduleWidth, int dpi,
                    const QString& data) {
    const Symbology* symbology = symbologyOf(barcode.command.mid(1));
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = symbology->zint;
    symbol->input_mode = UNICODE_MODE;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    symbol->show_hrt = barcode.interpretation ? 1 : 0;
    QString text = data;
    int module = std::max(1, moduleWidth);
    if (symbology->zint == BARCODE_QRCODE) {
        const QrData qr = qrData(data);
        symbol->option_1 = qr.errorCorrection;
        text = qr.text;
        module = barcode.magnification > 0 ? barcode.magnification : defaultMagnification(dpi);
    } else {
        symbol->height = float(std::max(1, barcode.height)) / float(module);
        if (barcode.checkDigit) symbol->option_2 = 1;
        if (symbology->zint == BARCODE_CODE128) text = withoutSubsetSwitches(data);
    }
    const QByteArray bytes = text.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                         int(bytes.size()), 0);
    if (status >= ZINT_ERROR) return QString::fromUtf8(symbol->errtxt);

    // Zint measures in half modules.
    const double unit = module / 2.0;
    const zint_vector& vector = *symbol->vector;
    painter.save();
    placement.orientation = barcode.orientation;
    beginField(painter, placement, QSizeF(vector.width * unit, vector.height * unit), QPointF(0, barcode.height));
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        painter.fillRect(QRectF(r->x * unit, r->y * unit, r->width * unit, r->height * unit), painter.brush());
    }
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        const LabelFace face(int(s->fsize * unit), int(s->fsize * unit));
        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double width = face.advance(line);
        const double left = s->halign == 1 ? s->x * unit : s->halign == 2 ? s->x * unit - width : s->x * unit - width / 2;
        face.draw(painter, QPointF(left, s->y * unit), line);
    }
    painter.restore();
    return {};
}

}  // namespace virtualprinter
