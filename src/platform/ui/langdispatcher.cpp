#include "platform/ui/langdispatcher.h"

#include <QPointer>
#include <atomic>

#include "platform/ui/toolkittranslation.h"

namespace platform::ui {

namespace {
QPointer<LangDispatcher>& currentSlot() {
    static QPointer<LangDispatcher> slot;
    return slot;
}
// The current dispatcher's language, kept apart for the other threads.
std::atomic<int> currentLanguageValue{1};
}  // namespace

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) {
    currentSlot() = this;
    currentLanguageValue = active_;
    loadToolkitTranslation(active_);
}

LangDispatcher::~LangDispatcher() {
    if (currentSlot() == this) currentLanguageValue = 1;
}

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > 3) language = 1;
    active_ = language;
    if (currentSlot() == this) {
        currentLanguageValue = language;
        loadToolkitTranslation(language);
    }
    emit activeLanguageChanged(language);
}

LangDispatcher* LangDispatcher::current() { return currentSlot().data(); }

int LangDispatcher::currentLanguage() { return currentLanguageValue; }

QString pickTranslation(const QStringList& texts, int language) {
    if (texts.isEmpty()) return {};
    const int index = language - 1;
    if (index > 0 && index < texts.size() && !texts.at(index).isEmpty()) return texts.at(index);
    return texts.at(0);
}

}  // namespace platform::ui
