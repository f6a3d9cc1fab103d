// Delivery of a print file: to a port, or as a job of the print queue.
#include <QFile>
#include <QFileInfo>
#include <map>

#include "generation/geraetiquetatesteira.h"
#include "labels/printersend.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "platform/print/printers.h"
#include "platform/print/printjob.h"

using platform::CR;

bool TGeraEtiquetaTesteira::EnviarArquivoPorta(const QString& arquivo, const QString& porta) {
    disparaSomErro = false;
    if (!QFileInfo::exists(arquivo)) {
        disparaSomErro = true;
        return disparaSomErro;
    }
    QByteArray bytes;
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        tellFailure(QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"), 20);
    } else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            tellFailure(QStringLiteral("Problemas ao ler o arquivo de impressão \"") + arquivo + QStringLiteral("\"!"), 20);
        }
    }
    return enviarConteudoPorta(bytes, porta);
}

// The print file's lines joined with nothing between them: every line end dropped.
// True on failure, as EnviarArquivoPorta.
bool TGeraEtiquetaTesteira::enviarConteudoPorta(const QByteArray& bytes, const QString& porta) {
    QString conteudo = platform::fromWindows1252(bytes);
    conteudo.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (conteudo.isEmpty()) return disparaSomErro;

    for (const PortFailure falha : sendToPort(conteudo, porta, TextChannelNames::TsprnAndPrn, PortEncoding::CodePage)) {
        tellFailure(portFailureMessage(falha, porta), 20);
    }
    return disparaSomErro;
}

int TGeraEtiquetaTesteira::EnviarArquivoSpool(const QString& arquivo, const QString& impressora) {
    return entregarNaFila(impressora, [&](const QString& nome) {
        return platform::print::printFile(nome, arquivo, QFileInfo(arquivo).fileName());
    });
}

int TGeraEtiquetaTesteira::enviarConteudoSpool(const QByteArray& bytes, const QString& titulo, const QString& impressora) {
    return entregarNaFila(impressora,
                          [&](const QString& nome) { return platform::print::printData(nome, bytes, titulo); });
}

// Hands a job to the named printer's queue, or the selected printer's; 0 on success,
// else the failure's code after its message.
int TGeraEtiquetaTesteira::entregarNaFila(
    const QString& impressora,
    const std::function<std::optional<platform::print::JobFailure>(const QString&)>& entrega) {
    using platform::print::JobStep;
    QString nome = impressora;
    if (nome.isEmpty()) {
        nome = platform::print::selectedPrinter();
        if (nome.isEmpty()) throw platform::Exception(QStringLiteral("Printer selected is not valid"));
    }
    const auto falha = entrega(nome);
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
    tellFailure(mensagens.at(falha->step), 9);
    return falha->errorCode;
}
