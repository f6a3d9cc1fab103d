#include "platform/ui/langdispatcher.h"

#include <QPointer>

namespace platform::ui {

namespace {
QPointer<LangDispatcher>& currentSlot() {
    static QPointer<LangDispatcher> slot;
    return slot;
}
}  // namespace

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) { currentSlot() = this; }

LangDispatcher::~LangDispatcher() = default;

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > 3) language = 1;
    active_ = language;
    emit activeLanguageChanged(language);
}

LangDispatcher* LangDispatcher::current() { return currentSlot().data(); }

QString pickTranslation(const QStringList& texts, int language) {
    if (texts.isEmpty()) return {};
    const int index = language - 1;
    if (index > 0 && index < texts.size() && !texts.at(index).isEmpty()) return texts.at(index);
    return texts.at(0);
}

}  // namespace platform::ui
