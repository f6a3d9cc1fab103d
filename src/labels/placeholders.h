#pragma once

#include <QString>

namespace platform::db {
class Dataset;
}

// Fills a ZPL program with the current row: for each column in result order, first
// "<<NAME>>" with the value's text, then "<<UNICODE NAME>>" with the value decoded from
// its UTF-16 hexadecimal dump. A placeholder is replaced (in any letter case) only when
// its exact spelling occurs; nothing else in the program changes.
QString fillPlaceholders(const QString& program, platform::db::Dataset& row);
