#include "platform/ui/toolkittranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <memory>

namespace platform::ui {

namespace {

// The toolkit's translation file per language of the dispatcher.
constexpr std::array<const char*, 3> kFiles = {"qtbase_pt_BR", "qtbase_es", "qtbase_en"};

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

void loadToolkitTranslation(int language) {
    if (!QCoreApplication::instance()) return;
    std::unique_ptr<QTranslator>& current = installed();
    if (current) QCoreApplication::removeTranslator(current.get());
    current = std::make_unique<QTranslator>();
    const auto index = static_cast<size_t>(language >= 1 && language <= 3 ? language - 1 : 0);
    if (current->load(QLatin1String(kFiles[index]), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(current.get());
    } else {
        current.reset();
    }
}

}  // namespace platform::ui
