#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "platform/ui/langdispatcher.h"

namespace platform::ui {

// A window's translation component: its captions, hints and strings in the three
// languages, applied whenever the dispatcher's language changes.
class WindowTranslator : public QObject {
    Q_OBJECT
public:
    WindowTranslator(QObject* window, LangDispatcher* dispatcher);

    // Texts in the order Portuguese, Spanish, English; an empty one keeps Portuguese.
    void addProperty(QObject* target, const char* property, const QStringList& texts);
    void addString(const QString& id, const QStringList& texts);
    QString string(const QString& id) const;
    int language() const;

    void apply();

private:
    struct Entry {
        QPointer<QObject> target;
        QByteArray property;
        QStringList texts;
    };
    std::vector<Entry> entries_;
    QHash<QString, QStringList> strings_;
    QPointer<LangDispatcher> dispatcher_;
};

}  // namespace platform::ui
