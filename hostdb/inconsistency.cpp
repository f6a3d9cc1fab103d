#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "hostdb/hostdb.h"
#include "hostdb/routines.h"
#include "hostdb/rows.h"
#include "hostdb/server.h"
#include "platform/db/errors.h"

namespace hostdb {

using platform::DateTime;
using platform::Variant;
using namespace platform::db;

namespace {

// The package keeps the session's pending inconsistencies as one JSON list.
const QString kPending = QStringLiteral("korva_fis.pkg_inconsistencia_contabil.pendentes");

QJsonArray pending(const Connection& connection)
{
    const Variant stored = connection.packageVariable(kPending);
    if (stored.isEmpty()) return {};
    return QJsonDocument::fromJson(stored.toText().toUtf8()).array();
}

const QString kRefuse = QStringLiteral("korva_fis.pkg_contabilizacao_online.v_recusar");
const QString kCompany = QStringLiteral("korva.pkg_korva.empresa");

const QString kRefusalKind = QStringLiteral("PRODUÇÃO");

// What an accounting department typically finds wrong with a production entry: an
// account, a cost centre and an accounting event missing (the last text is long enough
// to show how the listing wraps it).
QStringList refusalTexts()
{
    return {
        QStringLiteral("Conta contábil de estoque não cadastrada para o grupo do produto no almoxarifado de "
                       "produção."),
        QStringLiteral("Centro de custo da linha de produção inativo no período contábil em aberto."),
        QStringLiteral("Evento contábil da operação ENTRADA DE PRODUÇÃO sem histórico padrão: a partida de "
                       "débito (estoque de produtos acabados) e a de crédito (produção em andamento) não têm "
                       "histórico, e o lançamento on-line não pode ser gravado sem ele. Cadastre o histórico "
                       "padrão do evento na parametrização contábil da empresa, confira a vigência do plano de "
                       "contas para a data do movimento e reprocesse a contabilização do documento depois de "
                       "corrigir o cadastro."),
    };
}

// The refusal's inconsistencies of a pre-label, of the current company (1 when none) and
// today.
void addRefusalInconsistencies(Connection& c, const Variant& preLabel)
{
    const Variant current = c.packageVariable(kCompany);
    const int company = current.isEmpty() ? 1 : static_cast<int>(current.toInteger());
    const double key = preLabel.isEmpty() ? 0 : preLabel.toNumber();
    const QString document = QStringLiteral("PE %1").arg(key, 0, 'f', 0);
    const DateTime today = DateTime::fromDate(QDate::currentDate());
    for (const QString& text : refusalTexts())
        addPendingInconsistency(c, {company, today, key, kRefusalKind, document, text});
}

// The server's on-line accounting fills in the pre-label, company and day itself.
QString refusalTemplate()
{
    QJsonArray list;
    for (const QString& text : refusalTexts())
        list.append(QJsonObject{{QStringLiteral("especie"), kRefusalKind}, {QStringLiteral("descricao_erro"), text}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

}  // namespace

void addPendingInconsistency(Connection& connection, const Inconsistency& item)
{
    QJsonArray list = pending(connection);
    list.append(QJsonObject{
        {QStringLiteral("codigo_empresa"), item.codigoEmpresa},
        {QStringLiteral("data"), item.data.days()},
        {QStringLiteral("chave"), item.chave},
        {QStringLiteral("especie"), item.especie},
        {QStringLiteral("documento"), item.documento},
        {QStringLiteral("descricao_erro"), item.descricaoErro},
    });
    connection.setPackageVariable(
        kPending, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

namespace internal {

void installInconsistencyRoutines(Connection& connection)
{
    // grava_inconsistencia: writes the session's pending inconsistencies to the table.
    connection.registerProcedure(
        QStringLiteral("korva_fis.pkg_inconsistencia_contabil.grava_inconsistencia"),
        [](Connection& c, const RoutineArgs&) {
            std::vector<Row> rows;
            for (const QJsonValue& value : pending(c)) {
                const QJsonObject item = value.toObject();
                rows.push_back({item[QStringLiteral("codigo_empresa")].toInt(),
                                DateTime(item[QStringLiteral("data")].toDouble()),
                                item[QStringLiteral("chave")].toDouble(),
                                item[QStringLiteral("especie")].toString(),
                                item[QStringLiteral("documento")].toString(),
                                item[QStringLiteral("descricao_erro")].toString()});
            }
            insertRows(c, QStringLiteral("korva_fis.inconsistencia_contabilizacao"),
                       {QStringLiteral("codigo_empresa"), QStringLiteral("data"),
                        QStringLiteral("chave"), QStringLiteral("especie"),
                        QStringLiteral("documento"), QStringLiteral("descricao_erro")},
                       rows);
            return Variant::null();
        });
    // zera_inconsistencia: forgets the session's pending inconsistencies and empties the
    // table of what it recorded.
    connection.registerProcedure(
        QStringLiteral("korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"),
        [](Connection& c, const RoutineArgs&) {
            c.setPackageVariable(kPending, Variant::null());
            c.execute(QStringLiteral("DELETE korva_fis.inconsistencia_contabilizacao"));
            return Variant::null();
        });
    // verifica_pre_etiqueta: the on-line accounting of a stored pre-label; while the
    // session refuses, it leaves its inconsistencies pending and fails with CTB_ONLINE.
    connection.registerFunction(
        QStringLiteral("korva_fis.pkg_contabilizacao_online.verifica_pre_etiqueta"),
        [](Connection& c, const RoutineArgs& args) {
            const Variant refuse = c.packageVariable(kRefuse);
            if (refuse.isEmpty() || refuse.toNumber() != 1) return Variant::null();
            addRefusalInconsistencies(c, args.empty() ? Variant::null() : args.front());
            throw DatabaseError(QStringLiteral("ORA-20010: CTB_ONLINE - Contabilização on-line recusada: "
                                               "documento com inconsistências contábeis"));
        });
}

}  // namespace internal

void refuseOnlineAccounting(Connection& connection)
{
    if (internal::onServer(connection)) {
        connection.execute(QStringLiteral("BEGIN korva_fis.recusa_contabilizacao_online(:inconsistencias); END;"),
                           {{QStringLiteral("inconsistencias"), ftString, refusalTemplate()}});
        return;
    }
    connection.setPackageVariable(kRefuse, 1);
    connection.execute(QStringLiteral(
        "CREATE TEMP TRIGGER IF NOT EXISTS pre_etiqueta_contabilizacao AFTER INSERT ON korva_pcp.pre_etiqueta "
        "BEGIN SELECT korva_fis.pkg_contabilizacao_online.verifica_pre_etiqueta(new.id_pre_etiqueta); END"));
}

}  // namespace hostdb
