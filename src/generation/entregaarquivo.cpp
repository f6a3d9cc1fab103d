// Delivery of a print file: to a port, or as a job of the print queue.
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <map>

#include "generation/geraetiquetatesteira.h"
#include "labels/portoutput.h"
#include "platform/core/exceptions.h"
#include "platform/print/portoutput.h"
#include "platform/print/printers.h"
#include "platform/print/printjob.h"

namespace {

const QChar CR(13);
// Print files are single-byte text in the workstation's code page.
constexpr auto kCodePage = QStringConverter::Latin1;

}  // namespace

bool TGeraEtiquetaTesteira::EnviarArquivoPorta(const QString& arquivo, const QString& porta) {
    disparaSomErro = false;
    if (!QFileInfo::exists(arquivo)) {
        disparaSomErro = true;
        return disparaSomErro;
    }
    QString conteudo;
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        mostrar(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"), 20);
    } else {
        QStringDecoder decode(kCodePage);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            mostrar(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"), 20);
        }
        // The lines joined with nothing between them: every line end dropped.
        conteudo = decode(bytes);
        conteudo.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    if (conteudo.isEmpty()) return disparaSomErro;

    const QString falhaConexao =
        QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !");
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        // The label must not vanish: a document the queue did not take is reported.
        if (!EnviaDadosSpooler(porta, conteudo)) mostrar(falhaConexao, 20);
        return disparaSomErro;
    }
    const bool canalTexto = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");
    std::unique_ptr<platform::print::Output> saida =
        canalTexto ? platform::print::textPrintOutput(platform::print::selectedPrinter())
                   : platform::print::portOutput(porta);
    if (!saida) {
        mostrar(falhaConexao, 20);
        return disparaSomErro;
    }
    if (!saida->open()) {
        mostrar(QStringLiteral("Problemas ao abrir a porta ") + porta + QStringLiteral(" da impressora !"), 20);
        return disparaSomErro;
    }
    QStringEncoder encode(kCodePage);
    const QByteArray dados = canalTexto ? (conteudo + QStringLiteral("\r\n")).toUtf8()
                                        : QByteArray(encode(conteudo + QStringLiteral("\r\n")));
    if (!saida->write(dados)) mostrar(QStringLiteral("Problemas ao enviar dados para a impressora !"), 20);
    if (!saida->close()) mostrar(QStringLiteral("Problemas ao fechar a conexão com a impressora !"), 20);
    return disparaSomErro;
}

int TGeraEtiquetaTesteira::EnviarArquivoSpool(const QString& arquivo, const QString& impressora) {
    using platform::print::JobStep;
    QString nome = impressora;
    if (nome.isEmpty()) {
        nome = platform::print::selectedPrinter();
        if (nome.isEmpty()) throw platform::Exception(QStringLiteral("Printer selected is not valid"));
    }
    const auto falha = platform::print::printFile(nome, arquivo, QFileInfo(arquivo).fileName());
    if (!falha) return 0;
    const QString codigo = QStringLiteral("Código Técnico do Erro => ") + QString::number(falha->errorCode);
    const std::map<JobStep, QString> mensagens = {
        {JobStep::OpenPrinter,
         QStringLiteral("Impressora Padrão não localizada !") + CR +
             QStringLiteral("Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da "
                            "Impressora selecionando por exemplo a porta \"LPT1\"!")},
        {JobStep::CreateJob, QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!") + CR + CR + codigo},
        {JobStep::Transfer,
         QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!") + CR + CR + codigo},
        {JobStep::Schedule, QStringLiteral("Problemas ao escalonar impressão na fila de Impressão!") + CR + CR + codigo},
    };
    mostrar(mensagens.at(falha->step), 9);
    return falha->errorCode;
}
