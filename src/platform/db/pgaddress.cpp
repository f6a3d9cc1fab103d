#include "platform/db/pgaddress.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

#include "platform/db/errors.h"
#include "platform/db/serveraddress.h"

namespace platform::db {

namespace {

constexpr QLatin1StringView kSchemes[] = {QLatin1StringView("postgresql://"), QLatin1StringView("postgres://")};

qsizetype schemeLength(const QString& address) {
    for (const QLatin1StringView scheme : kSchemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive)) return scheme.size();
    }
    return -1;
}

// libpq's own complaint would quote the address, password included.
[[noreturn]] void unreadable() {
    throw DatabaseError(QStringLiteral(
        "ORA-12154: the database server address cannot be read; write it as "
        "postgresql://user@host:port/database and give the password in PGPASSWORD or a password file"));
}

struct OptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

}  // namespace

bool isServerAddress(const QString& address) { return schemeLength(address) >= 0; }

namespace pg {

ConnectionParameters::ConnectionParameters(const QString& uri) {
    const qsizetype scheme = schemeLength(uri);
    if (scheme < 0) unreadable();
    QString rest = uri.mid(scheme);
    // A host name holds no '@': the last one ends the user part, whatever the password holds.
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userPart = rest.left(at);
        const qsizetype colon = userPart.indexOf(QLatin1Char(':'));
        const QByteArray user = QByteArray::fromPercentEncoding(userPart.left(colon).toUtf8());
        if (!user.isEmpty()) add("user", user);
        if (colon >= 0) {
            const QString written = userPart.mid(colon + 1);
            const QByteArray password = QByteArray::fromPercentEncoding(written.toUtf8());
            secrets_ << written << QString::fromUtf8(password);
            add("password", password);
        }
        rest = rest.mid(at + 1);
    }
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsDeleter> options(
        PQconninfoParse((QStringLiteral("postgresql://") + rest).toUtf8().constData(), &error));
    PQfreemem(error);
    if (!options) unreadable();
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;
        if (std::strcmp(o->keyword, "password") == 0) secrets_ << QString::fromUtf8(o->val);
        add(o->keyword, o->val);
    }
    for (size_t i = 0; i < keywordTexts_.size(); ++i) {
        keywordPointers_.push_back(keywordTexts_[i].constData());
        valuePointers_.push_back(valueTexts_[i].constData());
    }
    keywordPointers_.push_back(nullptr);
    valuePointers_.push_back(nullptr);
}

void ConnectionParameters::add(const QByteArray& keyword, const QByteArray& value) {
    keywordTexts_.push_back(keyword);
    valueTexts_.push_back(value);
}

QString ConnectionParameters::withoutSecrets(QString message) const {
    for (const QString& secret : secrets_) {
        if (!secret.isEmpty()) message.replace(secret, QStringLiteral("***"));
    }
    return message;
}

}  // namespace pg
}  // namespace platform::db
