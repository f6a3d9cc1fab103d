// The by-product window's pre-labels that this station stored and never saw printed:
// offered for printing or taking back when the window opens.
#include <exception>

#include "generation/geraetiquetatesteira.h"
#include "generation/printrun.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "prelabel/labeljournal.h"
#include "prelabel/pedidopreetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaprodutostatements.h"
#include "prelabel/printorder.h"
#include "prelabel/unconfirmeddialog.h"

void TF_PreEtiquetaProduto::offerUnconfirmed(const std::vector<labeljournal::Unconfirmed>& rows) {
    preetiqueta::UnconfirmedDialog dialog(this, rows);
    switch (platform::ui::execModal(dialog, preetiqueta::UnconfirmedDialog::heading())) {
    case preetiqueta::UnconfirmedDialog::PrintNow: reprint(rows); break;
    case preetiqueta::UnconfirmedDialog::TakeBack: {
        std::vector<double> ids;
        for (const auto& row : rows) ids.push_back(row.idPreEtiqueta);
        labeljournal::takeBack(ids);
        break;
    }
    default: break;
    }
}

// Each label goes again to the port it was meant for, with its layout; one that does not
// go out is taken back, as any label of an order.
void TF_PreEtiquetaProduto::reprint(const std::vector<labeljournal::Unconfirmed>& rows) {
    printOrder_->start(rows.front().porta);
    const struct HandedOver {
        preetiqueta::PrintOrder& order;
        ~HandedOver() { order.handedOver(std::uncaught_exceptions() == 0); }
    } handedOver{*printOrder_};
    for (const labeljournal::Unconfirmed& row : rows) {
        if (!preetiqueta::layoutAtivo(Q_Layout, row.idLayout)) platform::abortSilently();
        TEtiqueta etq = preetiqueta::pedidoImpressao(Q_Layout);
        etq.portaImpressora = row.porta;
        etq.qtdPC = row.pecas.isEmpty() ? 0 : static_cast<int>(row.pecas.toNumber());
        etq.numeroCaixa = QString::number(row.idPreEtiqueta, 'f', 0);
        if (!row.idTabelaPcp.isEmpty()) etq.idTabelaPcp = row.idTabelaPcp;
        const double id = row.idPreEtiqueta;
        etq.registrarResultado = [id](bool enviada, qint64 bytes, const QString& mensagem) {
            labeljournal::recordOutcome(id, enviada, bytes, mensagem);
        };
        PrintRun& run = *printOrder_->current();
        etq.printRun = run.shared_from_this();
        etq.printRunNumber = run.add([id] {
            platform::db::Query remove(kDataBase);
            remove.setSQL(preetiquetaproduto::excluirPreEtiqueta());
            remove.ParamByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(id);
            remove.ExecSQL();
        });
        labeljournal::markGoing(id);
        TGeraEtiquetaTesteira::CriarEtq(std::move(etq), false);
    }
}
