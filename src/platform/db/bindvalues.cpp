#include "platform/db/bindvalues.h"

namespace platform::db {

namespace {

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Equal without regard to case, as QString::compare has it; Qt's case folding costs
// more than the rest of a statement's binding, so ASCII names skip it.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if (asciiLower(x) != asciiLower(y)) return false;
    }
    return true;
}

}  // namespace

const BindValue* findBindValue(const std::vector<BindValue>& params, const QString& name) {
    for (const BindValue& p : params) {
        if (sameName(p.name, name)) return &p;
    }
    return nullptr;
}

}  // namespace platform::db
