#pragma once

// A label's spool file. It is created only in the user's own spool folder, under a name
// no other file held, and what the label wrote is kept: the label sends those bytes,
// never what a name holds later. The file it created, and only that, goes with it.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

#include "platform/print/fd.h"

class SpoolFile {
public:
    // Creates the file for the box number. Raises a message naming the folder when the
    // folder is not the user's own, the silent abort when no free name is left.
    explicit SpoolFile(const QString& numeroCaixa);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // False when the bytes did not all reach the file.
    bool write(const QByteArray& bytes);
    // False when the file could not be written out.
    bool close();

    const QByteArray& bytes() const { return bytes_; }
    // The file's own name, without its folder.
    const QString& name() const { return name_; }

    // The spool folder of this user.
    static QString folder();

private:
    platform::print::UniqueFd folder_;
    platform::print::UniqueFd file_;
    QString name_;
    QByteArray bytes_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
