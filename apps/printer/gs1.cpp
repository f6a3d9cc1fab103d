/*
 * Splits GS1 element strings into identifier and data using a table keyed by the identifier's
 * first two digits, and works out modulo-10 check digits. The bracketing walk steps through the
 * string once: the table tells where each identifier ends, and its data ends at a fixed length, a
 * separator or the end of the input.
 */
#include "gs1.h"

#include <cctype>

namespace virtualprinter {

namespace {

constexpr char kGroupSeparator = '\x1D';

// By the identifier's first two digits: how many digits the identifier has, and the
// length of its element string (identifier and data) when that is fixed.
struct Prefix {
    const char* digits;
    int aiLength;
    int fixedLength;  // 0: variable
};
const Prefix kPrefixes[] = {
    {"00", 2, 20}, {"01", 2, 16}, {"02", 2, 16}, {"03", 2, 16}, {"04", 2, 18}, {"10", 2, 0},  {"11", 2, 8},
    {"12", 2, 8},  {"13", 2, 8},  {"14", 2, 8},  {"15", 2, 8},  {"16", 2, 8},  {"17", 2, 8},  {"18", 2, 8},
    {"19", 2, 8},  {"20", 2, 4},  {"21", 2, 0},  {"22", 2, 0},  {"23", 3, 0},  {"24", 3, 0},  {"25", 3, 0},
    {"30", 2, 0},  {"31", 4, 10}, {"32", 4, 10}, {"33", 4, 10}, {"34", 4, 10}, {"35", 4, 10}, {"36", 4, 10},
    {"37", 2, 0},  {"39", 4, 0},  {"40", 3, 0},  {"41", 3, 16}, {"42", 3, 0},  {"43", 4, 0},  {"70", 4, 0},
    {"71", 3, 0},  {"72", 4, 0},  {"80", 4, 0},  {"81", 4, 0},  {"82", 4, 0},  {"90", 2, 0},  {"91", 2, 0},
    {"92", 2, 0},  {"93", 2, 0},  {"94", 2, 0},  {"95", 2, 0},  {"96", 2, 0},  {"97", 2, 0},  {"98", 2, 0},
    {"99", 2, 0},
};

const Prefix* prefixOf(QByteArrayView ai) {
    if (ai.size() < 2) return nullptr;
    for (const Prefix& p : kPrefixes) {
        if (ai.startsWith(p.digits)) return &p;
    }
    return nullptr;
}

}  // namespace

char gs1CheckDigit(QByteArrayView digits) {
    int sum = 0;
    int weight = 3;
    // Weights run 3, 1, 3 from the rightmost digit, so the length of the string does not matter.
    // For "0950110153000" the sum is 47 and the digit is 3.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i] - '0') * weight;
        weight = 4 - weight;
    }
    // The outer modulo turns 10 into 0 when the sum is a multiple of ten.
    return char('0' + (10 - sum % 10) % 10);
}

int gs1FixedDataLength(QByteArrayView ai) {
    const Prefix* p = prefixOf(ai);
    // The size of `ai` itself is subtracted, so pass the whole identifier: "01" gives 14 and
    // "3103" gives 6. An unknown prefix gives 0, like variable data.
    return p && p->fixedLength ? p->fixedLength - int(ai.size()) : 0;
}

QByteArray gs1Bracketed(QByteArrayView elements) {
    QByteArray out;
    qsizetype at = 0;
    while (at < elements.size()) {
        if (elements[at] == kGroupSeparator) {
            ++at;
            continue;
        }
        const Prefix* p = prefixOf(elements.sliced(at));
        // An unknown prefix or a cut identifier gives up the whole string, since no later boundary
        // could be found.
        if (!p || at + p->aiLength > elements.size()) return {};
        const QByteArrayView ai = elements.sliced(at, p->aiLength);
        for (const char c : ai) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return {};
        }
        at += p->aiLength;
        qsizetype end = elements.indexOf(kGroupSeparator, at);
        if (end < 0) end = elements.size();
        // A separator or the end of the input can still end fixed data early.
        if (p->fixedLength) end = std::min(end, at + p->fixedLength - p->aiLength);
        out += '[' + ai.toByteArray() + ']' + elements.sliced(at, end - at).toByteArray();
        at = end;
    }
    return out;
}

}  // namespace virtualprinter
