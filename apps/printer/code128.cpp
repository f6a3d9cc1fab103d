#include "code128.h"

#include <cctype>

#include "gs1.h"

namespace virtualprinter {

namespace {

// Bar and space widths of the symbol values 0 to 105 and of the stop (ISO/IEC 15417).
const char* const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

enum Value : int {
    kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102,
    kStartA = 103, kStartB = 104, kStartC = 105, kStop = 106,
};
enum class Subset { A, B, C };
constexpr int kFnc1Token = -1;

// Invocation codes of mode N: the character after '>' and the symbol value it stands for.
struct Invocation {
    char code;
    int value;
};
const Invocation kInvocations[] = {
    {'<', 62}, {'0', 30}, {'=', 94}, {'1', 95}, {'2', 96}, {'3', 97}, {'4', kShift}, {'5', kCodeC},
    {'6', kCodeB}, {'7', kCodeA}, {'8', kFnc1},
};
const int* invocationValue(char code) {
    for (const Invocation& i : kInvocations) {
        if (i.code == code) return &i.value;
    }
    return nullptr;
}

// Identifiers whose last digit is a check digit the printer adds when it is left out.
struct CheckedData {
    const char* ai;
    int digits;  // without the check digit
};
const CheckedData kCheckedData[] = {{"00", 17}, {"01", 13}, {"02", 13}};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

class Encoder {
public:
    std::vector<int> values;
    QString text;

    void start(Subset subset) {
        subset_ = subset;
        values.push_back(subset == Subset::A ? kStartA : subset == Subset::B ? kStartB : kStartC);
    }
    Subset subset() const { return subset_; }
    void switchTo(Subset subset) {
        if (subset == subset_) return;
        values.push_back(subset == Subset::A ? kCodeA : subset == Subset::B ? kCodeB : kCodeC);
        subset_ = subset;
    }
    // A character of subset A or B; false when the subset has none for it.
    bool character(int c, Subset in) {
        int value = -1;
        if (in == Subset::A && c >= 0 && c < 96) value = c < 32 ? c + 64 : c - 32;
        if (in == Subset::B && c >= 32 && c < 128) value = c - 32;
        if (value < 0) return false;
        values.push_back(value);
        text += c >= 32 && c < 127 ? QChar(c) : QChar(' ');
        return true;
    }
    void pair(int tens, int units) {
        values.push_back(tens * 10 + units);
        text += QChar('0' + tens);
        text += QChar('0' + units);
    }

private:
    Subset subset_ = Subset::B;
};

// An invocation code of mode N: a change of subset, a function character, or one of the
// characters the data cannot hold as itself (">0" is '>', "><" '^', ">=" '~').
void invoke(int value, Encoder& e, bool& shifted) {
    switch (value) {
    case kCodeC: e.switchTo(Subset::C); return;
    case kFnc1: e.values.push_back(kFnc1); return;
    case kCodeB:
    case kCodeA: {
        const Subset target = value == kCodeB ? Subset::B : Subset::A;
        // In its own subset the code is FNC4.
        if (e.subset() == target) e.values.push_back(value);
        e.switchTo(target);
        return;
    }
    default: break;
    }
    if (e.subset() == Subset::C) return;
    e.values.push_back(value);
    if (value == kShift) shifted = true;
    if (value == 30) e.text += QLatin1Char('>');
    if (value == 62) e.text += QLatin1Char('^');
    if (value == 94 && e.subset() == Subset::B) e.text += QLatin1Char('~');
}

// Mode N: the data steers the subsets itself.
void encodeNormal(const QByteArray& data, Encoder& e) {
    qsizetype i = 0;
    const auto startCode = [&](char code) { return data.size() >= 2 && data[0] == '>' && data[1] == code; };
    if (startCode('9')) {
        e.start(Subset::A);
        i = 2;
    } else if (startCode(':')) {
        e.start(Subset::B);
        i = 2;
    } else if (startCode(';')) {
        e.start(Subset::C);
        i = 2;
    } else {
        e.start(Subset::B);
    }
    bool shifted = false;
    while (i < data.size()) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '>' && i + 1 < data.size()) {
            if (const int* value = invocationValue(data[i + 1])) {
                i += 2;
                invoke(*value, e, shifted);
                continue;
            }
            if (data[i + 1] == '9' || data[i + 1] == ':' || data[i + 1] == ';') {
                i += 2;  // a start code within the data means nothing
                continue;
            }
        }
        if (e.subset() == Subset::C) {
            // Digit pairs: a non-digit first is skipped, a non-digit second spoils the pair,
            // and a lone digit before a code change is dropped.
            if (!isDigit(c)) {
                ++i;
            } else if (i + 1 < data.size() && isDigit(data[i + 1])) {
                e.pair(c - '0', data[i + 1] - '0');
                i += 2;
            } else {
                i += i + 1 < data.size() && data[i + 1] == '>' ? 1 : 2;
            }
            continue;
        }
        Subset in = e.subset();
        if (shifted) in = in == Subset::A ? Subset::B : Subset::A;
        shifted = false;
        e.character(c, in);
        ++i;
    }
}

qsizetype digitsAt(const std::vector<int>& tokens, size_t at) {
    qsizetype run = 0;
    while (at + size_t(run) < tokens.size() && isDigit(tokens[at + size_t(run)])) ++run;
    return run;
}

// A or B for the characters ahead: A when a control character comes before a lower-case letter.
Subset letterSubset(const std::vector<int>& tokens, size_t at) {
    for (; at < tokens.size(); ++at) {
        if (tokens[at] >= 0 && tokens[at] < 32) return Subset::A;
        if (tokens[at] >= 96) return Subset::B;
    }
    return Subset::B;
}

// Modes A, U and D: subset C for runs of four digits or more, A or B for the rest.
void encodeAutomatic(const std::vector<int>& tokens, Encoder& e) {
    size_t first = 0;
    while (first < tokens.size() && tokens[first] == kFnc1Token) ++first;
    const qsizetype leading = digitsAt(tokens, first);
    e.start(leading >= 4 || (leading == 2 && first + 2 == tokens.size()) ? Subset::C : letterSubset(tokens, first));
    for (size_t i = 0; i < tokens.size();) {
        const int t = tokens[i];
        if (t == kFnc1Token) {
            e.values.push_back(kFnc1);
            ++i;
            continue;
        }
        const qsizetype run = digitsAt(tokens, i);
        if (e.subset() == Subset::C) {
            if (run >= 2) {
                e.pair(t - '0', tokens[i + 1] - '0');
                i += 2;
                continue;
            }
            e.switchTo(letterSubset(tokens, i));
        } else if (run >= 4) {
            // An odd run leaves its first digit in the current subset.
            if (run % 2 == 1) e.character(tokens[i++], e.subset());
            e.switchTo(Subset::C);
            continue;
        }
        if (!e.character(t, e.subset())) {
            const Subset other = e.subset() == Subset::A ? Subset::B : Subset::A;
            e.switchTo(other);
            e.character(t, other);
        }
        ++i;
    }
}

std::vector<int> tokensOf(QByteArrayView bytes) {
    std::vector<int> tokens;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 128) tokens.push_back(c);
    }
    return tokens;
}

// Mode A: ">8" still stands for FNC1.
std::vector<int> automaticTokens(const QByteArray& data) {
    std::vector<int> tokens;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '>' && i + 1 < data.size() && data[i + 1] == '8') {
            tokens.push_back(kFnc1Token);
            ++i;
        } else if (static_cast<unsigned char>(data[i]) < 128) {
            tokens.push_back(data[i]);
        }
    }
    return tokens;
}

// Mode U: 19 digits (cut or filled with zeros on the right) and their check digit, after FNC1.
QString encodeUccCase(const QByteArray& data, Encoder& e) {
    QByteArray digits;
    for (const char c : data) {
        if (isDigit(c) && digits.size() < 19) digits += c;
    }
    digits = digits.leftJustified(19, '0');
    digits += gs1CheckDigit(digits);
    std::vector<int> tokens{kFnc1Token};
    const std::vector<int> rest = tokensOf(digits);
    tokens.insert(tokens.end(), rest.begin(), rest.end());
    encodeAutomatic(tokens, e);
    return QStringLiteral("(%1) %2").arg(QString::fromLatin1(digits.left(2)), QString::fromLatin1(digits.mid(2)));
}

// Mode D: "(01)09501101530003(10)LOT 7" with parentheses and spaces printed, not encoded;
// FNC1 after each identifier whose data has no fixed length, and the check digits of
// (00), (01) and (02) added when left out.
QString encodeGs1(const QByteArray& data, Encoder& e) {
    QByteArray printed = data;
    std::vector<int> tokens{kFnc1Token};
    if (!data.trimmed().startsWith('(')) {
        const std::vector<int> rest = tokensOf(QByteArray(data).replace(' ', QByteArray()));
        tokens.insert(tokens.end(), rest.begin(), rest.end());
        encodeAutomatic(tokens, e);
        return QString::fromLatin1(data);
    }
    qsizetype inserted = 0;
    QByteArray previousAi;
    for (qsizetype at = data.indexOf('('); at >= 0;) {
        const qsizetype close = data.indexOf(')', at);
        if (close < 0) break;
        const QByteArray ai = data.mid(at + 1, close - at - 1).replace(' ', QByteArray());
        const qsizetype next = data.indexOf('(', close);
        const qsizetype end = next < 0 ? data.size() : next;
        QByteArray value = data.mid(close + 1, end - close - 1).replace(' ', QByteArray());
        for (const CheckedData& checked : kCheckedData) {
            if (ai == checked.ai && value.size() == checked.digits) {
                const char digit = gs1CheckDigit(value);
                value += digit;
                // The check digit goes after the last character of this element's data.
                qsizetype last = end;
                while (last > close + 1 && data[last - 1] == ' ') --last;
                printed.insert(last + inserted++, digit);
            }
        }
        if (!previousAi.isEmpty() && !gs1FixedDataLength(previousAi)) tokens.push_back(kFnc1Token);
        previousAi = ai;
        const std::vector<int> element = tokensOf(ai + value);
        tokens.insert(tokens.end(), element.begin(), element.end());
        at = next;
    }
    encodeAutomatic(tokens, e);
    return QString::fromLatin1(printed);
}

}  // namespace

Code128Symbol encodeCode128(const QByteArray& data, Code128Mode mode, bool uccCheckDigit) {
    Encoder e;
    QString printed;
    switch (mode) {
    case Code128Mode::Normal: {
        QByteArray steered = data;
        if (uccCheckDigit) {
            QByteArray digits;
            for (qsizetype i = 0; i < data.size(); ++i) {
                // Invocation codes are no data.
                if (data[i] == '>' && i + 1 < data.size()) ++i;
                else if (isDigit(data[i])) digits += data[i];
            }
            steered += gs1CheckDigit(digits);
        }
        encodeNormal(steered, e);
        printed = e.text;
        break;
    }
    case Code128Mode::UccCase: printed = encodeUccCase(data, e); break;
    case Code128Mode::Automatic:
        encodeAutomatic(automaticTokens(data), e);
        printed = e.text;
        break;
    case Code128Mode::Gs1: printed = encodeGs1(data, e); break;
    }
    int checksum = e.values.front();
    for (size_t i = 1; i < e.values.size(); ++i) checksum += e.values[i] * int(i);
    e.values.push_back(checksum % 103);
    e.values.push_back(kStop);

    Code128Symbol symbol;
    symbol.interpretation = printed;
    for (const int value : e.values) {
        bool bar = true;
        for (const char* width = kPatterns[value]; *width; ++width, bar = !bar) {
            symbol.modules.insert(symbol.modules.end(), size_t(*width - '0'), bar);
        }
    }
    return symbol;
}

}  // namespace virtualprinter
