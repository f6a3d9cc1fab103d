// Second copies: the box's mark and log, and the marks of the badge's slaughter records.
#include "generation/geraetiquetatesteira.h"
#include "generation/runstatement.h"
#include "platform/db/database.h"

using platform::Variant;
using namespace platform::db;

namespace {

QStringList marcacao(const char* valor) {
    return {QStringLiteral(" update /*PRG #8214*/ korva_pcp.lote_entrada "),
            QStringLiteral("    set segunda_via = %1 ").arg(QLatin1String(valor)),
            QStringLiteral("  where numero_caixa = :numero_caixa ")};
}

// The rows of the badge: same first four characters, slaughter day and company.
const QString kDoCracha = QStringLiteral(
    "  where substr(CRACHA, 1, 4) = substr(:CRACHA, 1, 4) "
    "    and DATA_ABATE = :DATA_ABATE "
    "    and CODIGO_EMPRESA = :CODIGO_EMPRESA ");

}  // namespace

void TGeraEtiquetaTesteira::markSecondCopy() {
    runStatement(dataBaseNameThread, marcacao("1"), {{QStringLiteral("numero_caixa"), ftString, Variant(etiqueta.numeroCaixa)}});
}

void TGeraEtiquetaTesteira::logSecondCopy() {
    runStatement(dataBaseNameThread,
                 {QStringLiteral(" INSERT INTO KORVA_PCP.SEGUNDA_VIA ( "),
                  QStringLiteral("   ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO ) "),
                  QStringLiteral(" VALUES ( :ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO ) ")},
                 {{QStringLiteral("ID_LOTE_ENTRADA"), ftFloat, numberOrNull(etiqueta.idLoteEntrada)},
                  {QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), ftFloat, numberOrNull(etiqueta.idMotivoSegundaVia)},
                  {QStringLiteral("ESTACAO"), ftString, Variant(etiqueta.nomeTerminal)}});
}

void TGeraEtiquetaTesteira::unmarkSecondCopy() {
    runStatement(dataBaseNameThread, marcacao("0"), {{QStringLiteral("numero_caixa"), ftString, Variant(etiqueta.numeroCaixa)}});
}

void TGeraEtiquetaTesteira::MarcarRegistroAbate(TEtiqueta etq) {
    const Binds binds = {{QStringLiteral("CRACHA"), ftString, Variant(etq.cracha)},
                         {QStringLiteral("DATA_ABATE"), ftDate, etq.dataAbate},
                         {QStringLiteral("CODIGO_EMPRESA"), ftFloat, numberOrNull(etq.codigoEmpresa)}};
    const QStringList imprimiu = {QStringLiteral(" update /*PRG #8214*/ KORVA_PEC.REGISTRO_ABATE "),
                                  QStringLiteral("    set IMPRIMIU = 1 "), kDoCracha};
    if (!etq.seta2ViaImpressa) {
        runStatement(dataBaseNameThread, imprimiu, binds);
        return;
    }
    // A badge printed before gets the second-copy mark; one never printed only the printed mark.
    Transaction bloco(*Database::connectionOf(dataBaseNameThread));
    const qint64 marcou = runStatement(
        dataBaseNameThread,
        {QStringLiteral(" update /*PRG #8214*/ KORVA_PEC.REGISTRO_ABATE "),
         QStringLiteral("    set SEGUNDA_VIA = 1, USUARIO_SEGUNDA_VIA = TRIM(USER) "), kDoCracha,
         QStringLiteral("    and NVL(IMPRIMIU, 0) = 1 ")},
        binds);
    if (marcou == 0) runStatement(dataBaseNameThread, imprimiu, binds);
    bloco.commit();
}
