#include "platform/ui/operatortext.h"

#include <QStringList>

#include "platform/ui/langdispatcher.h"

namespace platform::ui {

QString operatorText(const char* portuguese, const char* spanish, const char* english) {
    return pickTranslation({QString::fromUtf8(portuguese), QString::fromUtf8(spanish), QString::fromUtf8(english)},
                           LangDispatcher::currentLanguage());
}

}  // namespace platform::ui
