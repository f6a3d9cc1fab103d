#include "platform/ui/gridlocalizer.h"

#include <QFile>
#include <QTextStream>

namespace platform::ui {

bool GridLocalizer::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    std::vector<Language> languages;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || languages.empty()) continue;
        languages.back().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    languages_ = std::move(languages);
    index_ = 0;
    return true;
}

QStringList GridLocalizer::LanguageNames() const {
    QStringList names;
    for (const Language& l : languages_) names << l.name;
    return names;
}

void GridLocalizer::setLanguageIndex(int index) {
    const int last = LanguageCount() - 1;
    index_ = qBound(0, index, qMax(0, last));
}

QString GridLocalizer::text(const QString& id, const QString& fallback) const {
    if (!active_ || languages_.empty()) return fallback;
    return languages_.at(index_).texts.value(id, fallback);
}

}  // namespace platform::ui
