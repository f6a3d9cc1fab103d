// The older-layout road of the print stage: a content statement built from the field
// definitions, written to a spool file (or sent directly) and handed to the printer.
#include <cerrno>
#include <memory>
#include <optional>

#include "generation/geraetiquetatesteira.h"
#include "generation/spoolfile.h"
#include "host/sharedroutines.h"
#include "labels/montacampolayout.h"
#include "labels/printersend.h"
#include "labels/vocabulario.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "platform/db/query.h"

using platform::CR;
using platform::db::Dataset;
using platform::db::Query;

namespace {

// The name of a content column up to its first "_": the record it belongs to.
QString registroDaColuna(const QString& nome) {
    // "DET_PESO" belongs to "DET", and so does "DET_PESO_LIQ", since only the first "_" counts. A
    // name without one is its own group.
    const qsizetype at = nome.indexOf(QLatin1Char('_'));
    return at < 0 ? nome : nome.left(at);
}

// File mode: one line per record group of each row, trimmed, ended by CR LF.
QByteArray linhasDoConteudo(Dataset& conteudo) {
    // Works on the current row only; the caller moves through the rows. Columns A_1, A_2 and B_1
    // holding "x", "y" and "z" give "xy" and "z" on two lines. Groups are told apart by a change
    // of name between neighbours, so the columns of one record must stand side by side.
    QByteArray bytes;
    QString linha;
    QString grupo;
    const auto fecha = [&] {
        // The trim applies to the whole line, so blanks between two columns of a record survive
        // and only those at the ends go.
        bytes += platform::toWindows1252(platform::trimBlanks(linha)) + "\r\n";
        linha.clear();
    };
    for (int i = 0; i < conteudo.FieldCount(); ++i) {
        const QString registro = registroDaColuna(conteudo.Fields(i).FieldName());
        // A line is closed when the next column belongs to another record. The test on i keeps the
        // first column from closing an empty line, as grupo is still blank then.
        if (i > 0 && registro != grupo) fecha();
        grupo = registro;
        linha += conteudo.Fields(i).AsString();
    }
    // The loop closes a line only on a change, so the last record is closed here. A row without
    // columns gives no bytes at all.
    if (conteudo.FieldCount() > 0) fecha();
    return bytes;
}

// Direct mode: every column's text, wide-text fields decoded.
QString textoDireto(Dataset& conteudo) {
    // Unlike file mode, the columns are joined with no trimming, no line ends and no grouping. A
    // column is taken as hex text when its name contains "UNICODE" in capitals.
    QString texto;
    for (int i = 0; i < conteudo.FieldCount(); ++i) {
        const platform::db::Field& f = conteudo.Fields(i);
        texto += f.FieldName().contains(QLatin1String("UNICODE")) ? HexParaTexto(f.AsString()) : f.AsString();
    }
    return texto;
}

// One "name = value" line for each parameter, used in the message shown when the content statement
// finds no rows.
QString relatorioParametros(Query& dados) {
    QString relatorio;
    for (const platform::db::Param& p : dados.Params()) {
        relatorio += p.Name() + QStringLiteral(" = ") + p.Value().toText() + CR;
    }
    return relatorio;
}

}  // namespace

// Three queries build on each other: dados runs the label's data statement, campos reads the field
// definitions, and conteudo runs the statement assembled from them. The rows of conteudo become
// the label. In direct mode the text is sent while the spool is being closed; in file mode it is
// sent at the end, after the queries are gone.
bool TGeraEtiquetaTesteira::imprimirLayoutAntigo(Dataset& cabecalho, double idLayout, const QString& id) {
    bool printed = false;
    // Declared outside the block of the queries because the file must outlive them: enviarSpool
    // reads its bytes after the block has ended.
    std::optional<SpoolFile> arquivo;
    bool arquivoEscrito = false;
    {
        std::unique_ptr<Query> dados, campos, conteudo;
        try {
            arquivo.emplace(etiqueta.numeroCaixa);
            if (cabecalho.FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0) {
                tellFailure(QStringLiteral("O Layout Informado(") + id +
                                QStringLiteral(") encontra-se inativo! Por favor, verifique!"),
                            20);
                platform::abortSilently();
            }
            const QString sqlLayout = cabecalho.FieldByName(QStringLiteral("SQL")).AsString();
            dados = std::make_unique<Query>(dataBaseNameThread);
            // A fixed statement in the request takes the place of the layout's own; one made up of
            // blanks counts as absent.
            dados->setSQLText(platform::trimBlanks(etiqueta.sqlFixaImpressao).isEmpty() ? sqlLayout
                                                                                         : etiqueta.sqlFixaImpressao);
            prepararParametrosLayoutAntigo(*dados, etiqueta);
            dados->Open();

            // Sorted by record and then by field, since the loop below adds the fields in the
            // order they arrive and linhasDoConteudo relies on a record's columns being
            // neighbours.
            campos = std::make_unique<Query>(dataBaseNameThread);
            campos->setSQL({QStringLiteral("SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO,"),
                            QStringLiteral("       l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO, l.FORMATO, l.TAMANHO,"),
                            QStringLiteral("       l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO"),
                            QStringLiteral("  FROM KORVA_VEN.LAYOUT_EXP_CAMPO l, korva_ven.layout_exp_registro r"),
                            QStringLiteral(" WHERE l.id_layout_exp_registro = r.id_layout_exp_registro"),
                            QStringLiteral("   AND r.id_layout_exp = :id_layout_exp"),
                            QStringLiteral(" ORDER BY r.ordem, l.ordem")});
            campos->ParamByName(QStringLiteral("id_layout_exp"))
                .setAsFloat(cabecalho.FieldByName(QStringLiteral("ID_LAYOUT_EXP")).AsFloat());
            campos->Open();
            QString sqlSelect;
            for (; !campos->Eof(); campos->Next()) MontaCampoLayout(*campos, *dados, sqlSelect, Impressaodll);

            conteudo = std::make_unique<Query>(dataBaseNameThread);
            conteudo->setSQLText(wrapContentStatement(sqlSelect, etiqueta.sqlFixaImpressao, sqlLayout));
            // Values are carried over by parameter name from the data query. A parameter that
            // dados does not know is left as it is.
            for (platform::db::Param& p : conteudo->Params()) {
                if (const platform::db::Param* valor = dados->Params().FindParam(p.Name())) p = *valor;
            }
            conteudo->Open();
            // An empty result means there is no label to print. The box is cancelled before the
            // operator is told, and the message lists the parameters so the cause can be traced.
            if (conteudo->IsEmpty()) {
                const QString mensagem = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + id +
                                         QStringLiteral(") ! Parametros: ") + relatorioParametros(*dados) +
                                         QStringLiteral("Total parametros: ") +
                                         QString::number(dados->Params().Count());
                CancelarLoteEntrada(QStringLiteral("02-") + mensagem);
                tellFailure(mensagem, 20);
            } else {
                // Set before the first write and in direct mode too. It separates a file that
                // reached the writing stage from a name that was merely reserved.
                arquivoEscrito = true;
                QString direto;
                try {
                    for (; !conteudo->Eof(); conteudo->Next()) {
                        // Direct mode gathers all rows into one text that is sent once by
                        // fecharSpool, while file mode writes each row as it comes.
                        if (Impressaodll) {
                            direto += textoDireto(*conteudo);
                        } else if (!arquivo->write(linhasDoConteudo(*conteudo))) {
                            // errno is turned into text right after the failed write, before
                            // another call can change it.
                            throw platform::Exception(qt_error_string(errno));
                        }
                    }
                    // Reached only after the last row, so printed is still false when a row fails
                    // and the handler below runs.
                    printed = true;
                } catch (...) {
                    // The file is closed on this path as well, and the original exception then
                    // goes on to the outer handler, which cancels the box.
                    fecharSpool(*arquivo, direto, printed);
                    throw;
                }
                fecharSpool(*arquivo, direto, printed);
            }
        } catch (const std::exception& error) {
            const QString mensagem = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !") + CR +
                                     cabecalho.FieldByName(QStringLiteral("ID_LAYOUT_EXP")).AsString() +
                                     QStringLiteral(" - ") + cabecalho.FieldByName(QStringLiteral("DESCRICAO")).AsString() +
                                     QStringLiteral("!") + CR + CR + platform::messageOf(error);
            CancelarLoteEntrada(QStringLiteral("03-") + mensagem);
            tellFailure(mensagem, 9);
        }
    }
    // A name reserved for a file never written is no file: the send finds none.
    if (!arquivoEscrito) arquivo.reset();
    // The mode is copied before the member is cleared for the next label. The code below must test
    // the copy; fecharSpool reads the member and therefore has to run earlier.
    const bool direto = Impressaodll;
    Impressaodll = false;
    try {
        if (idLayout != 0) MarcaUsoLayout(dataBaseNameThread, idLayout);
        if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !platform::trimBlanks(etiqueta.cracha).isEmpty()) {
            MarcarRegistroAbate(etiqueta);
        }
        // In file mode the result so far only says that the content was written; the send replaces
        // it with whether the label went out. Without a file a null pointer is passed.
        if (!direto) printed = enviarSpool(arquivo ? &*arquivo : nullptr);
    } catch (...) {
        // A label that never left is taken back even when the closing actions fail.
        if (!direto) CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
        throw;
    }
    if (!direto && !printed) CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
    return printed;
}

// Sends the direct text and closes the spool file; either failure leaves the label unprinted.
void TGeraEtiquetaTesteira::fecharSpool(SpoolFile& arquivo, const QString& direto, bool& printed) {
    // A failed send is turned into printed = false instead of an exception, because this method is
    // also called from a catch block that still has the first error to pass on. The file is closed
    // in both modes.
    if (Impressaodll) {
        try {
            bytesEnviados_ += EnviaDadosImpressora(direto, etiqueta.portaImpressora);
        } catch (const std::exception&) {
            printed = false;
        }
    }
    if (!arquivo.close()) printed = false;
}

// Sends what was written to the spool file, not what its name may hold by now; without
// a file the send fails as it does for a missing print file. True when it went out.
bool TGeraEtiquetaTesteira::enviarSpool(const SpoolFile* arquivo) {
    // The two roads report differently: the spool calls return 0 for success, the port calls
    // return a value that is true on failure, hence the comparison here and the negations below.
    if (etiqueta.usaSpoolImpressora) {
        return (arquivo ? enviarConteudoSpool(arquivo->bytes(), arquivo->name(), QString())
                        : EnviarArquivoSpool(QString(), QString())) == 0;
    }
    if (!arquivo) return !EnviarArquivoPorta(QString(), etiqueta.portaImpressora);
    disparaSomErro = false;
    const bool sent = !enviarConteudoPorta(arquivo->bytes(), etiqueta.portaImpressora);
    // Bytes are added only for a port send that succeeded; the spool road adds nothing to the
    // count here.
    if (sent) bytesEnviados_ += arquivo->bytes().size();
    return sent;
}
