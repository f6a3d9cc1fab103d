#include "generation/spoolfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/exceptions.h"

using platform::print::UniqueFd;

namespace {

constexpr int kRenomeacoes = 11;

// The folder, created private if missing. One that is a link, not a folder or not the
// user's own is refused: another user could read or replace what a station prints.
UniqueFd abrirPasta(const QString& caminho) {
    QDir().mkpath(QDir::tempPath());
    // Without a final slash, so that a link in its place is not followed.
    const QString pasta = caminho.chopped(1);
    const QByteArray nome = QFile::encodeName(pasta);
    ::mkdir(nome.constData(), 0700);
    UniqueFd aberta(::open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat estado {};
    if (!aberta.valid() || ::fstat(aberta.get(), &estado) != 0 || estado.st_uid != ::geteuid()) {
        throw platform::Exception(QStringLiteral("A pasta de impressão \"") + pasta +
                                  QStringLiteral("\" não pode ser usada: ela precisa ser uma pasta do próprio usuário. "
                                                 "Remova-a ou informe o suporte."));
    }
    // An older folder of this user that others may enter is closed to them.
    if ((estado.st_mode & 077) != 0 && ::fchmod(aberta.get(), 0700) != 0) throw platform::Exception(qt_error_string(errno));
    return aberta;
}

}  // namespace

QString SpoolFile::folder() { return QDir::tempPath() + QStringLiteral("/KORVA/"); }

SpoolFile::SpoolFile(const QString& numeroCaixa) : folder_(abrirPasta(folder())) {
    const QString base = QStringLiteral("etiqueta_") + numeroCaixa;
    name_ = base;
    for (int renomeacao = 0;; ++renomeacao) {
        file_ = UniqueFd(::openat(folder_.get(), QFile::encodeName(name_).constData(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file_.valid()) break;
        if (errno != EEXIST) throw platform::Exception(qt_error_string(errno));
        if (renomeacao == kRenomeacoes) {
            name_.clear();
            platform::abortSilently();
        }
        name_ = base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_hh_mm_ss"));
    }
    struct stat estado {};
    ::fstat(file_.get(), &estado);
    device_ = estado.st_dev;
    inode_ = estado.st_ino;
}

SpoolFile::~SpoolFile() {
    // Only the file this label created is removed, never one that took its name since.
    struct stat estado {};
    const QByteArray nome = QFile::encodeName(name_);
    if (::fstatat(folder_.get(), nome.constData(), &estado, AT_SYMLINK_NOFOLLOW) == 0 && estado.st_dev == device_ &&
        estado.st_ino == inode_) {
        ::unlinkat(folder_.get(), nome.constData(), 0);
    }
}

bool SpoolFile::write(const QByteArray& bytes) {
    bytes_ += bytes;
    return file_.valid() && platform::print::writeAll(file_.get(), bytes);
}

bool SpoolFile::close() { return file_.valid() && file_.close(); }
