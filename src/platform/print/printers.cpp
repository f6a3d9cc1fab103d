#include "platform/print/printers.h"

#include <cups/cups.h>
#include <mutex>
#include <optional>
#include <span>

namespace platform::print {

namespace {

// The server's destinations, freed on destruction.
class Destinations {
public:
    Destinations() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &list_)) {}
    ~Destinations() { cupsFreeDests(count_, list_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    std::span<const cups_dest_t> all() const { return {list_, static_cast<size_t>(count_)}; }

private:
    cups_dest_t* list_ = nullptr;
    int count_;
};

std::mutex selectionMutex;
std::optional<QString> selection;

QString defaultDestination() {
    const Destinations destinations;
    for (const cups_dest_t& dest : destinations.all()) {
        if (dest.is_default)
            return QString::fromUtf8(dest.name);
    }
    return {};
}

}  // namespace

QStringList installedPrinters() {
    const Destinations destinations;
    QStringList names;
    // Instances are option presets of a queue, not printers of their own.
    for (const cups_dest_t& dest : destinations.all()) {
        if (dest.instance == nullptr)
            names.append(QString::fromUtf8(dest.name));
    }
    return names;
}

QString selectedPrinter() {
    const std::lock_guard lock(selectionMutex);
    if (!selection)
        selection = defaultDestination();
    return *selection;
}

void selectPrinter(const QString& name) {
    const std::lock_guard lock(selectionMutex);
    selection = name;
}

}  // namespace platform::print
