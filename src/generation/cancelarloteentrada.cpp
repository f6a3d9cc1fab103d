// Taking back what a label stored when a later step of it failed.
#include "generation/geraetiquetatesteira.h"
#include "generation/runstatement.h"

using platform::Variant;
using namespace platform::db;

namespace {

const QStringList kDesmarcaCancelamento = {
    QStringLiteral("Begin"), QStringLiteral("  korva_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
    QStringLiteral("End;")};

}  // namespace

// A label is taken back once. The print stage may ask twice (its own failure, then the
// failed send); the second time only hands the database its reason: the box is gone,
// and restoring the replaced box again would remove another account row of that box.
void TGeraEtiquetaTesteira::CancelarLoteEntrada(const QString& motivo) {
    // The parts reach the disk together, with the closing commit.
    committedTogether(dataBaseNameThread, [&] {
        const bool repetido = loteEntradaDesfeito_;
        bool executou = false;
        const Binds caixa = {{QStringLiteral("id_lote_entrada"), ftFloat, etiqueta.idLoteEntradaGerado}};
        if (etiqueta.atualizaPrateleira && !repetido) {
            runStatement(dataBaseNameThread,
                         {QStringLiteral(" UPDATE /*PRG #8214*/ korva_pcp.item_prateleira "),
                          QStringLiteral("    SET id_lote_entrada = null "),
                          QStringLiteral("  WHERE id_lote_entrada = :id_lote_entrada ")},
                         caixa);
            executou = true;
        }
        if (etiqueta.geraLoteEntrada) {
            Binds exclusao = caixa;
            exclusao.push_back({QStringLiteral("motivo"), ftString, Variant(motivo)});
            try {
                runStatement(dataBaseNameThread,
                             {QStringLiteral("Begin"),
                              QStringLiteral("  korva_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;"),
                              QStringLiteral("  korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;"),
                              QStringLiteral("  delete korva_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada;"),
                              QStringLiteral("  korva_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
                              QStringLiteral("End;")},
                             exclusao);
            } catch (...) {
                runStatement(dataBaseNameThread, kDesmarcaCancelamento);
                throw;
            }
            executou = true;
        }
        // Only a replaced box that this label cancelled is restored: otherwise the
        // newest account row of the day belongs to someone else.
        if (etiqueta.reprocessamento == 1 && !repetido && loteAnteriorCancelado_) {
            runStatement(dataBaseNameThread,
                         {QStringLiteral("Begin"), QStringLiteral("  UPDATE KORVA_PCP.LOTE_ENTRADA"),
                          QStringLiteral("     SET REPROCESSAMENTO = 0,"), QStringLiteral("         CANCELADO = 0"),
                          QStringLiteral("   WHERE ID_LOTE_ENTRADA = :id_lote_entrada;"),
                          QStringLiteral("  delete korva_pcp.conta_corrente_lote"),
                          QStringLiteral("   where id_conta_corrente_lote ="),
                          QStringLiteral("         (select max(id_conta_corrente_lote)"),
                          QStringLiteral("            from korva_pcp.conta_corrente_lote"),
                          QStringLiteral("           where id_lote_entrada = :id_lote_entrada"),
                          QStringLiteral("             and data_criacao between trunc(SYSDATE) and trunc(SYSDATE)+0.99999);"),
                          QStringLiteral("End;")},
                         {{QStringLiteral("id_lote_entrada"), ftFloat, numberOrNull(etiqueta.idLoteAnteriorRep)}});
            executou = true;
        }
        loteEntradaDesfeito_ = true;
        if (executou) {
            runStatement(dataBaseNameThread,
                         {QStringLiteral("Begin     "), QStringLiteral("  commit; "), QStringLiteral("End;      ")});
        }
    });
}
