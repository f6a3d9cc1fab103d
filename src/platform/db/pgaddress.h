#pragma once

// Internal to platform/db: a server address taken apart for libpq, so that no text of
// libpq's ever shows the password that came inside it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db::pg {

class ConnectionParameters {
public:
    // Raises a DatabaseError that quotes nothing of `uri` when the address cannot be read.
    explicit ConnectionParameters(const QString& uri);
    ConnectionParameters(const ConnectionParameters&) = delete;
    ConnectionParameters& operator=(const ConnectionParameters&) = delete;

    // Null-terminated keyword and value lists for PQconnectdbParams.
    const char* const* keywords() const { return keywordPointers_.data(); }
    const char* const* values() const { return valuePointers_.data(); }
    // `message` with every password of the address replaced by "***".
    QString withoutSecrets(QString message) const;

private:
    void add(const QByteArray& keyword, const QByteArray& value);

    std::vector<QByteArray> keywordTexts_;
    std::vector<QByteArray> valueTexts_;
    std::vector<const char*> keywordPointers_;
    std::vector<const char*> valuePointers_;
    QStringList secrets_;
};

}  // namespace platform::db::pg
