#pragma once

#include <QString>

#include "platform/core/datetime.h"
#include "platform/core/formatsettings.h"

namespace platform {

// Dates in the module's short date form, with the time when it is not midnight.
QString formatDate(DateTime value, const FormatSettings& settings = formatSettings());
QString formatDateTime(DateTime value, const FormatSettings& settings = formatSettings());
// Reads a date (and optional time) written in the short date form.
bool textToDateTime(const QString& text, DateTime& value,
                    const FormatSettings& settings = formatSettings());
// Formats with the toolkit's date picture letters (d, m, yy, yyyy, h, n, s).
QString formatDatePicture(const QString& picture, DateTime value);

}  // namespace platform
