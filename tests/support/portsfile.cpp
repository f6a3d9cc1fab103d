#include "support/portsfile.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

namespace {
constexpr const char* kVariable = "PRELABEL_PORTS_FILE";
}

PortsFile::PortsFile(const QByteArray& ini)
    : previousVariable_(qgetenv(kVariable)), hadVariable_(qEnvironmentVariableIsSet(kVariable)),
      previousFolder_(QDir::currentPath()) {
    write(ini);
    qputenv(kVariable, QFile::encodeName(pathFor(QStringLiteral("ports.ini"))));
    QDir::setCurrent(folder_.path());
}

PortsFile::~PortsFile() {
    QDir::setCurrent(previousFolder_);
    if (hadVariable_)
        qputenv(kVariable, previousVariable_);
    else
        qunsetenv(kVariable);
}

void PortsFile::write(const QByteArray& ini) {
    QFile file(pathFor(QStringLiteral("ports.ini")));
    if (!folder_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
        throw std::runtime_error("cannot write the ports file");
}

QByteArray PortsFile::read(const QString& name) const {
    QFile file(pathFor(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace testsupport
