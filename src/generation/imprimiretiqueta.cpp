// The print stage: finds the label's layout, renders it with the request and sends it.
#include <cmath>

#include "generation/geraetiquetatesteira.h"
#include "generation/printrun.h"
#include "labels/parametrosetiqueta.h"
#include "labels/vocabulario.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"

using platform::db::Query;

// Chooses between the two print roads by the layout's NOVO_LAYOUT flag and returns whether the
// label went out. The same answer is kept in etiquetaImpressa.
bool TGeraEtiquetaTesteira::ImprimirEtiqueta(bool secundaria) {
    // Having no secondary layout counts as success, and etiquetaImpressa keeps the result of the
    // earlier print. The fraction is cut first, so 0.4 is treated as no layout.
    if (secundaria && std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) return true;
    const double idLayout = secundaria ? etiqueta.idLayoutImpressaoSecundaria : etiqueta.idLayoutImpressao;
    const QString id = layoutIdText(idLayout);

    Query cabecalho(dataBaseNameThread);
    cabecalho.setSQLText(QStringLiteral(
        "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.SQL, "
        "L.ATIVO, NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT FROM KORVA_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT"));
    cabecalho.ParamByName(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    cabecalho.Open();
    if (cabecalho.IsEmpty()) {
        tellFailure(QStringLiteral("Verifique a existência do Layout Informado(") + id + QStringLiteral(")!"), 20);
        platform::abortSilently();
    }
    // NVL turns a missing flag into 0, so only an explicit 1 takes the newer road. The older road
    // does its own cancelling, hence the direct return.
    if (cabecalho.FieldByName(QStringLiteral("NOVO_LAYOUT")).AsInteger() != 1) {
        etiquetaImpressa = imprimirLayoutAntigo(cabecalho, idLayout, id);
        return etiquetaImpressa;
    }

    bool printed = false;
    {
        // The block ends the life of the stored query and the parameter list before the box may be
        // cancelled below.
        Query sqlArmazenado(dataBaseNameThread);
        sqlArmazenado.setSQLText(cabecalho.FieldByName(QStringLiteral("SQL")).AsString());
        TParametrosEtiquetaList lista;
        fillLayoutParameters(lista, sqlArmazenado, etiqueta, quantidadeEtiquetasInternas);
        try {
            printed = lista.ImprimirLayout(etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, idLayout, QString());
        } catch (const platform::SilentAbort&) {
            // Passed on ahead of the general handler, which would otherwise show it to the
            // operator as a print error.
            throw;
        } catch (const SentButUnrecorded& error) {
            // The printer has the label: reprinting it would make a second one.
            printed = true;
            if (etiqueta.printRun)
                etiqueta.printRun->notice(error.message());
            else
                showMessage(error.message(), 20);
        } catch (const std::exception& error) {
            tellFailure(platform::messageOf(error), 20);
            printed = false;
        }
        // Added after a handled failure as well, so bytes that left before the error are still
        // counted.
        bytesEnviados_ += lista.bytesEnviados();
    }
    // A box whose label did not go out is taken back: the operator weighs it again.
    if (!printed) CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
    etiquetaImpressa = printed;
    return printed;
}
