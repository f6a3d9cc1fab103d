// The pieces of a box per slaughter lot.
#include "generation/geraetiquetatesteira.h"
#include "generation/runstatement.h"
#include "host/sharedroutines.h"
#include "platform/db/database.h"

using platform::Variant;
using namespace platform::db;

void TGeraEtiquetaTesteira::AtualizarLoteAbate() {
    if (!validouEtq) return;
    try {
        if (etiqueta.listaLoteAbate) {
            committedTogether(dataBaseNameThread, [this] {
                for (LoteAbateList::Item& item : etiqueta.listaLoteAbate->items) {
                    const TLoteAbate& lote = *item.lote;
                    const Binds binds = {
                        {QStringLiteral("QUANTIDADE_PECA"), ftFloat, lote.quantidadePeca},
                        {QStringLiteral("ID_LOTE_ENTRADA_LOTE_ABATE"), ftFloat,
                         Variant(ProximaSequencia(QStringLiteral("KORVA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE")))},
                        {QStringLiteral("ID_LOTE_ENTRADA"), ftFloat, etiqueta.idLoteEntradaGerado},
                        {QStringLiteral("ID_LOTE_ABATE"), ftFloat, lote.idLoteAbate}};
                    Transaction bloco(*Database::connectionOf(dataBaseNameThread));
                    const qint64 somou = runStatement(
                        dataBaseNameThread,
                        {QStringLiteral(" update /*PRG #8214*/ korva_pcp.lote_entrada_lote_abate "),
                         QStringLiteral("    set quantidade_peca = quantidade_peca + :quantidade_peca "),
                         QStringLiteral("  where id_lote_entrada = :id_lote_entrada "),
                         QStringLiteral("    and id_lote_abate = :id_lote_abate ")},
                        binds);
                    if (somou == 0) {
                        runStatement(dataBaseNameThread,
                                     {QStringLiteral(" insert into /*PRG #8214*/ korva_pcp.lote_entrada_lote_abate "),
                                      QStringLiteral("   (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, "
                                                     "id_lote_abate) "),
                                      QStringLiteral(" values (:quantidade_peca, :id_lote_entrada_lote_abate, "
                                                     ":id_lote_entrada, :id_lote_abate) ")},
                                     binds);
                    }
                    bloco.commit();
                    item.lote.reset();
                }
            });
        }
        etiqueta.listaLoteAbate.reset();
    } catch (const std::exception& error) {
        etiqueta.listaLoteAbate.reset();
        falhaLoteEntrada(QStringLiteral("06-"), error);
    }
}
