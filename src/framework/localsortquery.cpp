/*
 * Reorders the rows a query already holds by one field, without reading them again; compare
 * decides the order and sortRows applies it.
 */
#include "framework/localsortquery.h"

#include <algorithm>

using platform::Variant;

namespace {

int compare(const Variant& a, const Variant& b) {
    // An empty value counts 0 and a filled one 1, so empty against filled gives -1 and two empties
    // tie.
    if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
    const auto byValue = [](const Variant& v) { return v.isNumeric() || v.kind() == Variant::Kind::DateTime; };
    if (byValue(a) && byValue(b)) return a.toNumber() < b.toNumber() ? -1 : (a.toNumber() > b.toNumber() ? 1 : 0);
    return a.toText().compare(b.toText());
}

}  // namespace

void LocalSortQuery::sortRows(int fieldIndex, bool ascending) {
    if (!Active()) return;
    // Settles a pending edit before the rows change places.
    Post();
    const auto index = static_cast<size_t>(fieldIndex);
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int order = compare(a.values[index], b.values[index]);
        // Descending reverses the test, not the list: ties keep their order and empty values go
        // last.
        return ascending ? order < 0 : order > 0;
    });
    First();
}
