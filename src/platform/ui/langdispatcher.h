#pragma once

#include <QObject>
#include <QStringList>

namespace platform::ui {

// The translation dispatcher: one active language (1 Portuguese, 2 Spanish,
// 3 English); every window translator bound to it follows it at once.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    QStringList LangNames() const { return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}; }
    QString DefaultLangName() const { return QStringLiteral("Portuguese"); }
    int ActiveLanguage() const { return active_; }
    // Numbers outside 1..3 select the design language, Portuguese.
    void setActiveLanguage(int language);

    // The dispatcher that message boxes follow (the most recently created one).
    static LangDispatcher* current();
    // Its active language, 1 without one; from any thread (workers build operator texts).
    static int currentLanguage();

signals:
    void activeLanguageChanged(int language);

private:
    int active_ = 1;
};

// Picks the text of the active language; an empty translation keeps the design text.
QString pickTranslation(const QStringList& texts, int language);

}  // namespace platform::ui
