#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A port settings file for the lifetime of the object, written into a temporary folder
// and named by PRELABEL_PORTS_FILE. The folder is the current one meanwhile, so port names
// that are relative paths become files there. Both are restored afterwards.
class PortsFile {
public:
    // `ini` is the file's whole text, e.g. "[ports]\nLPT9=/missing/lp8\n".
    explicit PortsFile(const QByteArray& ini = {});
    ~PortsFile();
    PortsFile(const PortsFile&) = delete;
    PortsFile& operator=(const PortsFile&) = delete;

    // Replaces the file's text.
    void write(const QByteArray& ini);
    // A path inside the folder, free to use as a device or file.
    QString pathFor(const QString& name) const { return folder_.filePath(name); }
    // The content of a file in the folder, "<missing>" when there is none.
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir folder_;
    QByteArray previousVariable_;
    bool hadVariable_;
    QString previousFolder_;
};

}  // namespace testsupport
