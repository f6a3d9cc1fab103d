#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include "hostdb/hostdb.h"
#include "hostdb/routines.h"
#include "platform/db/errors.h"

namespace hostdb {

using platform::Variant;
using namespace platform::db;

namespace {

constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
const QString kActiveRole = QStringLiteral("sys.set_role.papel_ativo");

QByteArray digest(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kDigestBytes);
}

// Compares without stopping at the first difference, so timing tells nothing.
bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString roleName(const Variant& value) { return value.toText().trimmed().toUpper(); }

// sys.set_role(role, password): enables the role for the session when the password matches.
Variant setRole(Connection& connection, const RoutineArgs& args)
{
    const QString role = args.empty() ? QString() : roleName(args.at(0));
    const QString password = args.size() < 2 ? QString() : args.at(1).toText();
    const ResultSet found = connection.execute(
        QStringLiteral("SELECT sal, hash_senha, iteracoes FROM korva.papel_acesso WHERE papel = :papel"),
        {{QStringLiteral("papel"), ftString, role}});
    if (found.rows.empty())
        throw DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    const auto& row = found.rows.front();
    const QByteArray salt = QByteArray::fromHex(row.at(0).toText().toLatin1());
    const QByteArray expected = QByteArray::fromHex(row.at(1).toText().toLatin1());
    const int iterations = static_cast<int>(row.at(2).toInteger());
    if (password.isEmpty() || !sameDigest(digest(password, salt, iterations), expected))
        throw DatabaseError(
            QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    connection.setPackageVariable(kActiveRole, role);
    return Variant::null();
}

}  // namespace

void createRole(Connection& connection, const QString& role, const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / static_cast<int>(sizeof(quint32)));
    const QString name = roleName(role);
    connection.execute(QStringLiteral("DELETE FROM korva.papel_acesso WHERE papel = :papel"),
                       {{QStringLiteral("papel"), ftString, name}});
    connection.execute(
        QStringLiteral("INSERT INTO korva.papel_acesso (papel, sal, hash_senha, iteracoes) "
                       "VALUES (:papel, :sal, :hash_senha, :iteracoes)"),
        {{QStringLiteral("papel"), ftString, name},
         {QStringLiteral("sal"), ftString, QString::fromLatin1(salt.toHex())},
         {QStringLiteral("hash_senha"), ftString,
          QString::fromLatin1(digest(password, salt, kIterations).toHex())},
         {QStringLiteral("iteracoes"), ftInteger, kIterations}});
}

namespace internal {

void installRoleRoutines(Connection& connection)
{
    connection.registerProcedure(QStringLiteral("sys.set_role"), setRole);
}

}  // namespace internal
}  // namespace hostdb
