// A weighing station for the multi-station tests and benchmark: opens the plant
// database through the host database, logs in under its own station name, and prints
// labels with box records through the module's worker to a TCP printer on 127.0.0.1.
//
//   prelabel_station DATABASE STATION LABELS PORT
//
// DATABASE is a file path or a postgresql:// address of a plant prepared beforehand.
// Every operator message goes to stderr, one a line; the exit status is 0 when none came.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "generation/geraetiquetatesteira.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "stations/stationplant.h"

namespace {

void report(const QString& text) {
    std::fprintf(stderr, "%s\n", QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')).toLocal8Bit().constData());
}

int run(const QStringList& args) {
    const QString station = args.at(2);
    const int labels = args.at(3).toInt();
    const auto port = static_cast<quint16>(args.at(4).toUInt());
    int messages = 0;
    platform::ui::setModalAnswerer([&messages](const platform::ui::ModalRequest& r) -> std::optional<int> {
        ++messages;
        report(r.text);
        return 1;
    });
    auto plant = stations::openPlant(args.at(1));
    hostdb::installAsInitializer();
    plant->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"),
                   {{QStringLiteral("e"), platform::db::ftFloat, 1.0}});
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(plant->handle());
    for (int i = 0; i < labels; ++i) TGeraEtiquetaTesteira::CriarEtq(stations::boxLabel(station, port), false);
    while (platform::ui::BackgroundWork::running() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    alias.Close();
    return messages == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 5) {
        std::fputs("usage: prelabel_station DATABASE STATION LABELS PORT\n", stderr);
        return 2;
    }
    // The station's name, as the module reads it from the session's environment.
    qputenv("ClientName", argv[2]);
    QApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const std::exception& e) {
        report(platform::messageOf(e));
    }
    return 1;
}
