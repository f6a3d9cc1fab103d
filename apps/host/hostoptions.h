#pragma once

#include <QString>
#include <optional>

struct HostOptions {
    QString database;  // empty: the demo database in the user's data folder
    bool memory = false;
    bool demo = false;  // an empty database gets the demo plant
    QString module;
    QString user = QStringLiteral("OPERADOR");
    QString language = QStringLiteral("1");
    QString company = QStringLiteral("1");
    bool nonModal = false;
    bool commitNoWait = false;     // commits do not wait for the disk
    bool accountingError = false;  // the on-line accounting refuses every pre-label stored
};

// Reads the command line; nothing when it asks for help or is wrong (the text to print
// goes to `message`).
std::optional<HostOptions> parseHostOptions(int argc, char** argv, QString& message, bool& ok);
QString defaultDatabasePath();
