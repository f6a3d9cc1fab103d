/*
 * Lays out the page header and footer that a report starts from and previews it. The constructor
 * fills the bands inside QuickRep and binds the named reference members to the elements just made,
 * so that title, logo and lines can be changed through them. The logo is fetched only when
 * printing begins, through two hooks that both lead to loadLogo.
 */
#include "framework/relatoriodefault5.h"

#include "host/sharedroutines.h"

using platform::ui::report::Band;
using platform::ui::report::Item;
using platform::ui::report::ItemKind;

namespace {

QFont arial(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    return font;
}

// Hands back the band it was given, so that one initialiser both fills it and binds the reference
// member.
Band& buildHeader(Band& band) {
    band.name = QStringLiteral("QRBand2");
    band.height = 56;
    band.pictures.push_back({QStringLiteral("QRImage1"), QRect(4, 2, 145, 47), {}, true});
    Item title{QStringLiteral("QRLabel1"), ItemKind::Text, QStringLiteral("Título do Relatório"), QRect(0, 26, 0, 24),
               arial(14), Qt::AlignRight, true, true};
    band.items.push_back(title);
    band.lines.push_back({QStringLiteral("QRShape2"), 49, true});
    return band;
}

Band& buildFooter(Band& band) {
    band.name = QStringLiteral("QRBand4");
    band.height = 33;
    band.lines.push_back({QStringLiteral("ShapeRodape"), 4, true});
    const struct {
        const char* name;
        ItemKind kind;
        const char* text;
        int left;
        int width;
        Qt::Alignment alignment;
        bool toBand;
    } items[] = {
        {"QRLabel4", ItemKind::Text, " KORVA - Sistemas Corporativos", 0, 300, Qt::AlignLeft, true},
        {"QRLabel5", ItemKind::Text, "Emissão:", 388, 56, Qt::AlignLeft, false},
        {"QRSysData1", ItemKind::PrintDateTime, "", 446, 170, Qt::AlignLeft, false},
        {"QRLabel6", ItemKind::Text, "Página:", 624, 54, Qt::AlignLeft, false},
        {"QRSysData2", ItemKind::PageNumber, "", 0, 0, Qt::AlignRight, true},
    };
    for (const auto& i : items) {
        band.items.push_back({QLatin1String(i.name), i.kind, QString::fromUtf8(i.text), QRect(i.left, 8, i.width, 18),
                              arial(10), i.alignment, i.toBand, true});
    }
    return band;
}

}  // namespace

// Initialisation follows the order of declaration, so QuickRep and the bands have to be declared
// before the references into them. Those references point at elements the builders added; adding
// more to a band later may move the elements.
TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner)
    : QObject(owner),
      QRBand2(buildHeader(QuickRep.pageHeader)),
      QRBand4(buildFooter(QuickRep.pageFooter)),
      QRLabel1(*QRBand2.item(QStringLiteral("QRLabel1"))),
      QRImage1(QRBand2.pictures.front()),
      QRShape2(QRBand2.lines.front()),
      ShapeRodape(QRBand4.lines.front()) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    QuickRep.BeforePrint = [this] { QuickRepBeforePrint(); };
    QRBand2.BeforePrint = [this](Band&) { QRBand2BeforePrint(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

// The name must be one that buildFooter gave an item, as the result of the lookup is dereferenced.
Item& TF_Relatorio_Default5::footerItem(const char* name) { return *QRBand4.item(QLatin1String(name)); }

void TF_Relatorio_Default5::QuickRepBeforePrint() { loadLogo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint() { loadLogo(); }

// Fetched at most once per report; no logo (or none that loads) leaves the area empty.
void TF_Relatorio_Default5::loadLogo() {
    if (!QRImage1.enabled || logoLoaded_) return;
    // Set before the fetch, so that a missing logo is not asked for again; a disabled image
    // returns earlier and keeps its one attempt for later.
    logoLoaded_ = true;
    if (auto logo = LogotipoEmpresa()) QRImage1.image = *logo;
}

void TF_Relatorio_Default5::Preview() { platform::ui::previewReport(QuickRep); }
