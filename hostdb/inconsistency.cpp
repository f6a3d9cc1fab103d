#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "hostdb/hostdb.h"
#include "hostdb/routines.h"
#include "hostdb/rows.h"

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
    // zera_inconsistencia: forgets the session's pending inconsistencies.
    connection.registerProcedure(
        QStringLiteral("korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"),
        [](Connection& c, const RoutineArgs&) {
            c.setPackageVariable(kPending, Variant::null());
            return Variant::null();
        });
}

}  // namespace internal
}  // namespace hostdb
