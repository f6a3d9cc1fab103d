#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "zplcommands.h"

namespace virtualprinter {

using StoredFormat = std::shared_ptr<const std::vector<ZplCommand>>;

// What a job (a format, or a download sent outside one) left in the printer.
struct JobEffect {
    bool prints = true;     // false for a job that only stores (^DF, ~DG outside a format)
    QStringList stored;     // names of the objects it stored
    QStringList notes;      // what it could not store, each once
};

// The printer's memory: graphics (~DG), formats (^DF) and font names (^CW) kept from one
// job to the next, at most kMaxStoredBytes in all. A copy is a snapshot that costs
// nothing until one of the two changes.
class PrinterMemory {
public:
    // An object's name as the printer keys it: upper case, with a drive ("R:" when none)
    // and `extension` when it has none ("R:LOGO.GRF").
    static QString objectName(QByteArrayView name, const char* extension);

    // Applies what a job stores or deletes, in its order.
    JobEffect take(const std::vector<ZplCommand>& commands);

    const QImage* graphic(const QString& name) const;
    StoredFormat format(const QString& name) const;
    // The font a letter was given with ^CW, or an empty string.
    QString fontName(char letter) const { return fonts_.value(letter); }

    qsizetype storedBytes() const { return bytes_; }
    // Changes with every store and deletion, so snapshots can tell whether they differ.
    quint64 version() const { return version_; }

private:
    bool makeRoom(const QString& name, qsizetype size, JobEffect& effect);
    void downloadGraphic(const ZplCommand& command, JobEffect& effect);
    void remove(QByteArrayView pattern);

    QHash<QString, QImage> graphics_;
    QHash<QString, StoredFormat> formats_;
    QHash<QString, qsizetype> sizes_;
    QHash<char, QString> fonts_;
    qsizetype bytes_ = 0;
    quint64 version_ = 0;
};

}  // namespace virtualprinter
