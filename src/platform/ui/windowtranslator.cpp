#include "platform/ui/windowtranslator.h"

#include <QVariant>

namespace platform::ui {

WindowTranslator::WindowTranslator(QObject* window, LangDispatcher* dispatcher)
    : QObject(window), dispatcher_(dispatcher) {
    if (dispatcher) {
        connect(dispatcher, &LangDispatcher::activeLanguageChanged, this, &WindowTranslator::apply);
    }
}

void WindowTranslator::addProperty(QObject* target, const char* property, const QStringList& texts) {
    entries_.push_back({target, property, texts});
    if (target) target->setProperty(property, pickTranslation(texts, language()));
}

void WindowTranslator::addString(const QString& id, const QStringList& texts) { strings_.insert(id, texts); }

QString WindowTranslator::string(const QString& id) const {
    return pickTranslation(strings_.value(id), language());
}

int WindowTranslator::language() const { return dispatcher_ ? dispatcher_->ActiveLanguage() : 1; }

void WindowTranslator::apply() {
    const int lang = language();
    for (const Entry& e : entries_) {
        if (e.target) e.target->setProperty(e.property.constData(), pickTranslation(e.texts, lang));
    }
}

}  // namespace platform::ui
