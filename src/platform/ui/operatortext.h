#pragma once

#include <QString>

namespace platform::ui {

// A text the module tells the operator, in the current dispatcher's language
// (Portuguese, Spanish, English). Callable from any thread.
QString operatorText(const char* portuguese, const char* spanish, const char* english);

}  // namespace platform::ui
