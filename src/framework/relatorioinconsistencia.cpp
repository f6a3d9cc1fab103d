#include "framework/relatorioinconsistencia.h"

using platform::ui::report::Band;
using platform::ui::report::Item;
using platform::ui::report::ItemKind;

namespace {

int px(double millimetres) { return static_cast<int>(millimetres * 96.0 / 25.4 + 0.5); }

QFont arial(int points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

Item text(const char* name, ItemKind kind, const QString& shown, QRect geometry, const QFont& font,
          Qt::Alignment alignment = Qt::AlignLeft) {
    Item item;
    item.name = QString::fromLatin1(name);
    item.kind = kind;
    item.text = shown;
    item.geometry = geometry;
    item.font = font;
    item.alignment = alignment;
    return item;
}

// Columns in millimetres from the left margin, shared by headings and rows.
const struct Column {
    const char* heading;
    const char* field;
    double left;
    double width;
    Qt::Alignment alignment;
} kColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 0.5, 11.1, Qt::AlignRight}, {"Data", "DATA", 13.2, 16.9, Qt::AlignLeft},
    {"Chave", "CHAVE", 31.0, 17.5, Qt::AlignRight},           {"Espécie", "ESPECIE", 49.2, 36.0, Qt::AlignLeft},
    {"Documento", "DOCUMENTO", 86.5, 20.6, Qt::AlignLeft},     {"Descrição", "DESCRICAO_ERRO", 108.0, 85.5, Qt::AlignLeft},
};

void buildHeader(Band& band, int width) {
    band.name = QStringLiteral("ppHeaderBand1");
    band.height = px(38.1);
    band.items.push_back(text("ppLabel1", ItemKind::Text, QStringLiteral("Relação Inconsistências Contabilização"),
                              QRect(0, px(3), width - px(1), px(8)), arial(14, true), Qt::AlignRight));
    band.lines.push_back({QStringLiteral("ppLine1"), px(12.5), true});
    const QFont italic = arial(9, false, true);
    band.items.push_back(text("ppLabel2", ItemKind::Text, QStringLiteral("Empresa:"), QRect(0, px(15), px(18), px(5)), italic));
    band.items.push_back(text("pplbEmpresa", ItemKind::Text, {}, QRect(px(18), px(15), px(150), px(5)), italic));
    band.items.push_back(text("ppLabel3", ItemKind::Text, QStringLiteral("Período:"), QRect(0, px(21), px(18), px(5)), italic));
    band.items.push_back(text("pplbPeriodo", ItemKind::Text, {}, QRect(px(18), px(21), px(150), px(5)), italic));
    band.lines.push_back({QStringLiteral("ppLine2"), px(30.5), true});
    for (const Column& c : kColumns) {
        // Headings start at their column: "Empresa" is wider than its numbers.
        band.items.push_back(text("ppHeading", ItemKind::Text, QString::fromUtf8(c.heading),
                                  QRect(px(c.left), px(31.5), px(c.width), px(5)), arial(8)));
    }
    band.lines.push_back({QStringLiteral("ppLine3"), px(37.3), true});
}

// Each value keeps half a millimetre clear on either side of its column, so a
// right-aligned value never reads as one word with the next column's.
constexpr double kInset = 0.5;

void buildDetail(Band& band) {
    band.name = QStringLiteral("ppDetailBand1");
    band.height = px(3.7);
    for (const Column& c : kColumns) {
        Item item = text("ppDBText", ItemKind::Field, QString::fromLatin1(c.field),
                         QRect(px(c.left + kInset), 0, px(c.width - 2 * kInset), px(3.7)), arial(8), c.alignment);
        item.stretch = QByteArray(c.field) == "DESCRICAO_ERRO";
        band.items.push_back(item);
    }
}

void buildFooter(Band& band, int width) {
    band.name = QStringLiteral("ppFooterBand1");
    band.height = px(5);
    band.lines.push_back({QStringLiteral("ppLine4"), 0, true});
    const QFont font = arial(9);
    band.items.push_back(text("ppLabel4", ItemKind::Text, QStringLiteral("Korva - Sistemas Corporativos - RB"),
                              QRect(0, 2, px(80), px(4.4)), font));
    band.items.push_back(text("ppLabel5", ItemKind::Text, QStringLiteral("Emissão:"), QRect(px(100), 2, px(15), px(4.4)), font));
    band.items.push_back(text("ppSystemVariable1", ItemKind::PrintDate, {}, QRect(px(115), 2, px(25), px(4.4)), font));
    band.items.push_back(text("ppLabel6", ItemKind::Text, QStringLiteral("Pag.:"), QRect(width - px(22), 2, px(10), px(4.4)), font));
    band.items.push_back(text("ppSystemVariable2", ItemKind::PageNumber, {}, QRect(width - px(12), 2, px(12), px(4.4)),
                              font, Qt::AlignRight));
}

}  // namespace

void buildInconsistencyReport(platform::ui::BandedReport& report) {
    report.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    report.font = arial(8);
    const int width = report.bandWidth();
    buildHeader(report.pageHeader, width);
    buildDetail(report.detail);
    buildFooter(report.pageFooter, width);
}
