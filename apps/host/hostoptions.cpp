/*
 * Turns the command line into a HostOptions value, or into a text to print when there is nothing
 * to run. The arguments are read once from left to right, so a later value replaces an earlier one
 * of the same option, and reading stops at --help or at the first argument that does not fit. Both
 * of these give an empty result, and `ok` tells them apart. Values are stored as the text typed;
 * whether a number is valid or a path exists is not checked here.
 */
#include "hostoptions.h"

#include <QDir>
#include <QStandardPaths>
#include <map>

namespace {

const char* const kUsage =
    "Usage: prelabel-host [options]\n"
    "Runs the pre-label module the way the plant application does.\n\n"
    "  --database PATH   plant database file (default: demo.db in the user's data\n"
    "                    folder), or a PostgreSQL server's database as\n"
    "                    postgresql://...; a database without the host's objects\n"
    "                    gets them, and nothing else unless --demo is given\n"
    "  --demo            a database without the host's objects also gets the demo\n"
    "                    plant; a demo plant opened on a later day has its dates\n"
    "                    moved to today (never a database not seeded as the demo)\n"
    "  --memory          a throw-away in-memory demo database\n"
    "  --module PATH     the module library (default: libprelabel.so.1 of the same\n"
    "                    build or installation as this program)\n"
    "  --user NAME       database user of the session (default OPERADOR)\n"
    "  --language N      1 Portuguese, 2 Spanish, 3 English (default 1)\n"
    "  --company N       company of the session (default 1)\n"
    "  --non-modal       open the window non-modally and run until it is closed\n"
    "  --commit-nowait   commits do not wait for the disk (ALTER SESSION SET\n"
    "                    COMMIT_WAIT = NOWAIT): box records are stored faster; a\n"
    "                    power failure or system crash may lose the last ones\n"
    "  --accounting-error  the plant's on-line accounting refuses every pre-label\n"
    "                    stored, so the module lists the accounting inconsistencies\n"
    "  --help            this text\n";

}  // namespace

// Only builds the path; the folder may not exist yet, and openDatabase creates it before it opens
// the file.
QString defaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/prelabel/demo.db");
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, QString& message, bool& ok) {
    HostOptions options;
    // Set before the arguments are read, so that --module can replace it.
    options.module = QStringLiteral(PRELABEL_DEFAULT_MODULE);
    // Pointers to members let one branch below store every option that takes a value. Another text
    // option needs a row here and its lines in kUsage.
    const std::map<QString, QString HostOptions::*> valued = {
        {QStringLiteral("--database"), &HostOptions::database},
        {QStringLiteral("--module"), &HostOptions::module},
        {QStringLiteral("--user"), &HostOptions::user},
        {QStringLiteral("--language"), &HostOptions::language},
        {QStringLiteral("--company"), &HostOptions::company},
    };
    ok = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Wins only if it is reached first: "--help --bad" prints the usage as a success, "--bad
        // --help" is an error.
        if (arg == QLatin1String("--help")) {
            message = QString::fromLatin1(kUsage);
            return std::nullopt;
        }
        if (arg == QLatin1String("--memory")) {
            options.memory = true;
        } else if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--non-modal")) {
            options.nonModal = true;
        } else if (arg == QLatin1String("--commit-nowait")) {
            options.commitNoWait = true;
        } else if (arg == QLatin1String("--accounting-error")) {
            options.accountingError = true;
        } else if (auto it = valued.find(arg); it != valued.end() && i + 1 < argc) {
            // The increment steps over the value, so the loop does not read it as an option: with
            // "--user ANA" as arguments 1 and 2, i becomes 2 here and reading goes on at 3.
            options.*(it->second) = QString::fromLocal8Bit(argv[++i]);
        } else {
            // An option that needs a value also ends up here when it is the last argument.
            message = QStringLiteral("Unknown or incomplete option: ") + arg + QLatin1Char('\n') +
                      QString::fromLatin1(kUsage);
            ok = false;
            return std::nullopt;
        }
    }
    // Also filled in when --memory is given; openDatabase then does not look at it.
    if (options.database.isEmpty()) options.database = defaultDatabasePath();
    return options;
}
