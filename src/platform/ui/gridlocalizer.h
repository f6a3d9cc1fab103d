#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {

// Built-in texts of the grid stand-in in another language, loaded from an INI file:
// each [section] is one language (in file order), each key=value line a text id and its
// translation. Inactive until activated.
class GridLocalizer {
public:
    bool LoadFromFile(const QString& path);
    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    QStringList LanguageNames() const;
    // Out-of-range indexes fall back to the last language.
    void setLanguageIndex(int index);
    int LanguageIndex() const { return index_; }
    void setActive(bool active) { active_ = active; }
    bool Active() const { return active_; }
    // The translation of a built-in text, or the given default while inactive.
    QString text(const QString& id, const QString& fallback) const;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    std::vector<Language> languages_;
    int index_ = 0;
    bool active_ = false;
};

}  // namespace platform::ui
