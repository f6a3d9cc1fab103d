/*
 * Reads whether a label layout is active and builds a one-label print request from it. The
 * caller's Q_Layout carries the state: abrirLayout opens it, and avisarLayoutInativo and
 * pedidoImpressao read the row it left, so the opening has to come first.
 */
#include "prelabel/pedidopreetiqueta.h"

#include "host/sharedroutines.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"
#include "prelabel/preetiqueta.h"

namespace preetiqueta {

QStringList layoutStatement() {
    return {QStringLiteral("select l.id_layout_exp, l.id_idioma,"), QStringLiteral("       l.ativo"),
            QStringLiteral("  from korva_ven.layout_exp l"), QStringLiteral(" where l.id_layout_exp  = :id_layout_exp")};
}

bool layoutAtivo(platform::db::Query& Q_Layout, double idLayout) {
    if (abrirLayout(Q_Layout, idLayout)) return true;
    avisarLayoutInativo(Q_Layout);
    return false;
}

bool abrirLayout(platform::db::Query& Q_Layout, double idLayout) {
    Q_Layout.Close();
    Q_Layout.ParamByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    Q_Layout.Open();
    // The emptiness test stands first so that Ativo is read only from a real row; a missing layout
    // counts as inactive.
    return !Q_Layout.IsEmpty() && Q_Layout.FieldByName(QStringLiteral("Ativo")).AsInteger() != 0;
}

void avisarLayoutInativo(platform::db::Query& Q_Layout) {
    using platform::ui::MsgDlgBtn;
    using platform::ui::MsgDlgType;
    // A layout that was not found has no id to show, and the message then reads "Layout ()".
    const QString layout = Q_Layout.IsEmpty() ? QString() : Q_Layout.FieldByName(QStringLiteral("id_Layout_exp")).AsString();
    platform::ui::MessageDlg(QStringLiteral("Layout (") + layout +
                                 QStringLiteral(") encontra-se Inativo! Alterar o layout no Produto Origem para "
                                                "prosseguir com a copia!"),
                             MsgDlgType::mtWarning, {MsgDlgBtn::mbOK});
}

TEtiqueta pedidoImpressao(platform::db::Query& Q_Layout) {
    TEtiqueta etq;
    etq.imprimeTesteira = true;
    // The port is read at this moment, so a port typed later affects only later requests.
    etq.portaImpressora = F_PreEtiqueta->portaImpressora();
    etq.idLayoutImpressao = Q_Layout.FieldByName(QStringLiteral("id_Layout_exp")).AsFloat();
    etq.idIdioma = platform::Variant(Q_Layout.FieldByName(QStringLiteral("id_idioma")).AsFloat());
    etq.codigoEmpresa = EmpresaAtual();
    etq.qtdEtiquetas = 1;
    return etq;
}

}  // namespace preetiqueta
