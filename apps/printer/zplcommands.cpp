/*
 * Turns the raw bytes of a format into ZplCommand values and reads numbers, letters and flags out
 * of their parameters. A Scanner goes through the bytes once, front to back, with its methods
 * sharing one position and the two prefix characters in force. Parameters stay as raw bytes, and
 * the accessors find the commas again on each call through bounds(). The scanner itself uses them
 * to read the byte count of a binary graphic.
 */
#include "zplcommands.h"

#include <cctype>

namespace virtualprinter {

namespace {

// The prefixes a format starts with, and the ones its commands are reported under whatever ^CC and
// ^CT set.
constexpr char kCaret = '^';
constexpr char kTilde = '~';
// A number larger than any dot count a label can hold; keeps a stray value from overflowing.
constexpr long long kLargestNumber = 1'000'000'000;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// The cast matters: std::isalpha is undefined for the negative values a signed char gives bytes
// above 127.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Scans one format, keeping the prefixes that ^CC and ^CT set.
class Scanner {
public:
    explicit Scanner(QByteArrayView bytes) : bytes_(bytes) {}

    // Good for one call, since the position is not set back to the start.
    std::vector<ZplCommand> commands() {
        std::vector<ZplCommand> out;
        while (at_ < bytes_.size() && !isPrefix(at_)) ++at_;
        while (at_ < bytes_.size()) {
            // The prefix is stored in its standard form, so that a test such as name() == "^FD"
            // still holds after ^CC has chosen another character.
            ZplCommand command{bytes_[at_] == caret_ ? kCaret : kTilde, {}, {}};
            ++at_;
            command.code = readCode(command.prefix);
            // Tested before the general case because binary data may hold prefix characters and
            // line ends, which readUntilCommand would stop at or drop.
            if (command.name() == "^GF" && letterAt(at_) == 'B') {
                command.parameters = readBinaryGraphic();
            } else if (command.code == "CC" || command.code == "CT") {
                // The new prefix is the one character that follows, whatever it is.
                if (at_ < bytes_.size()) command.parameters = QByteArray(1, bytes_[at_++]);
            } else {
                const bool data = command.name() == "^FD" || command.name() == "^FV";
                command.parameters = readUntilCommand(data);
            }
            // Done once the command is complete, so a new prefix counts from the next command on.
            changePrefixes(command);
            out.push_back(std::move(command));
        }
        return out;
    }

private:
    // `at` must lie inside the bytes; the callers check that first.
    bool isPrefix(qsizetype at) const { return bytes_[at] == caret_ || bytes_[at] == tilde_; }
    // Gives '\0' past the end, so callers can look ahead without a check of their own.
    char letterAt(qsizetype at) const { return at < bytes_.size() ? char(std::toupper(static_cast<unsigned char>(bytes_[at]))) : '\0'; }

    // Field data keeps a tilde that starts no two-letter command (Data Matrix escapes, "~1").
    bool endsData(qsizetype at) const {
        if (bytes_[at] == caret_) return true;
        // Both letters must be there: "~DG" ends the data, while "~1" or a tilde among the last
        // two bytes stays in it.
        return bytes_[at] == tilde_ && at + 2 < bytes_.size() && isLetter(bytes_[at + 1]) && isLetter(bytes_[at + 2]);
    }

    // Two characters, or one for ^A (its font name follows: "^A0N,30,30"); ^A@ names a font file.
    QByteArray readCode(char prefix) {
        QByteArray code;
        // "^A0N,30" gives the code "A" and the parameters "0N,30"; "^A@N" gives "A@" and "N".
        const qsizetype length = prefix == kCaret && letterAt(at_) == 'A' && letterAt(at_ + 1) != '@' ? 1 : 2;
        // Stops at a prefix too, so a code cut short does not swallow the start of the next
        // command.
        while (code.size() < length && at_ < bytes_.size() && !isPrefix(at_)) {
            if (!isLineEnd(bytes_[at_])) code += char(std::toupper(static_cast<unsigned char>(bytes_[at_])));
            ++at_;
        }
        return code;
    }

    QByteArray readUntilCommand(bool data) {
        QByteArray parameters;
        qsizetype start = at_;
        for (; at_ < bytes_.size(); ++at_) {
            if (data ? endsData(at_) : isPrefix(at_)) break;
            // Copies the run before each line end and starts the next one after it: "12\r\n34"
            // becomes "1234".
            if (isLineEnd(bytes_[at_])) {
                parameters.append(bytes_.sliced(start, at_ - start));
                start = at_ + 1;
            }
        }
        // The last run, which ends at the next command or at the end of the input.
        parameters.append(bytes_.sliced(start, at_ - start));
        return parameters;
    }

    // ^GFB,b,c,d,<b bytes>: the data is taken by its count, whatever bytes it holds.
    QByteArray readBinaryGraphic() {
        QByteArray settings;
        int commas = 0;
        // Reads the settings up to and including the fourth comma. In "B,4,4,1," the count is
        // parameter 1, and the data appended later is what rest(4) returns.
        while (at_ < bytes_.size() && commas < 4 && !isPrefix(at_)) {
            if (bytes_[at_] == ',') ++commas;
            if (!isLineEnd(bytes_[at_])) settings += bytes_[at_];
            ++at_;
        }
        // Without the fourth comma there is no place where data could start.
        if (commas < 4) return settings;
        // A negative count is taken as 0, as sliced() needs a length that is not negative.
        const qsizetype count = std::max(0, ZplCommand{kCaret, "GF", settings}.number(1, 0));
        // A count larger than the input takes only the bytes that are left.
        const qsizetype taken = std::min(count, bytes_.size() - at_);
        settings.append(bytes_.sliced(at_, taken));
        at_ += taken;
        // Whatever follows the counted bytes up to the next command is ignored.
        while (at_ < bytes_.size() && !isPrefix(at_)) ++at_;
        return settings;
    }

    void changePrefixes(const ZplCommand& command) {
        // Input that ends right after ^CC or ^CT names no new character, and the old prefix stays.
        if (command.parameters.isEmpty()) return;
        if (command.code == "CC") caret_ = command.parameters[0];
        if (command.code == "CT") tilde_ = command.parameters[0];
    }

    // A view only: the caller's bytes must outlive the scan. The commands hold copies of what they
    // need.
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    char caret_ = kCaret;
    char tilde_ = kTilde;
};

// Where the parameter at `index` starts and ends in `parameters`; start is -1 when absent.
std::pair<qsizetype, qsizetype> bounds(const QByteArray& parameters, qsizetype index) {
    // In "10,,30" index 1 gives {3, 3}, present but empty, index 2 gives {4, 6}, and index 3 gives
    // {-1, -1}.
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype comma = parameters.indexOf(',', start);
        if (comma < 0) return {-1, -1};
        start = comma + 1;
    }
    const qsizetype comma = parameters.indexOf(',', start);
    return {start, comma < 0 ? parameters.size() : comma};
}

}  // namespace

// Skips leading spaces, takes one sign and then digits, and ignores whatever follows them: "12x"
// is 12. Text without a leading number gives nothing, so that callers can put in their own
// default.
std::optional<int> zplNumber(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    long long value = 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // Capping at every digit keeps the next multiplication within long long however many
        // digits follow, and the result within int.
        value = std::min(kLargestNumber, value * 10 + (text[at] - '0'));
        digits = true;
    }
    // A fraction alone (".5") still has a whole part: zero.
    if (!digits && !(at < text.size() && text[at] == '.' && at + 1 < text.size() &&
                     std::isdigit(static_cast<unsigned char>(text[at + 1])))) {
        return std::nullopt;
    }
    return int(negative ? -value : value);
}

// An absent parameter and an empty one both come back empty.
QByteArray ZplCommand::parameter(qsizetype index) const {
    const auto [start, end] = bounds(parameters, index);
    return start < 0 ? QByteArray() : parameters.mid(start, end - start);
}

// Unlike parameter(), this runs to the end and keeps later commas, which may belong to the data.
QByteArray ZplCommand::rest(qsizetype index) const {
    const auto [start, end] = bounds(parameters, index);
    return start < 0 ? QByteArray() : parameters.mid(start);
}

int ZplCommand::number(qsizetype index, int otherwise) const {
    return zplNumber(parameter(index)).value_or(otherwise);
}

char ZplCommand::letter(qsizetype index, char otherwise) const {
    const QByteArray value = parameter(index).trimmed();
    return value.isEmpty() ? otherwise : char(std::toupper(static_cast<unsigned char>(value[0])));
}

bool ZplCommand::flag(qsizetype index, bool otherwise) const {
    const char value = letter(index, '\0');
    // Any character but Y counts as no; the default is used only when the parameter is empty.
    return value == '\0' ? otherwise : value == 'Y';
}

// With the indicator '_', "_41" becomes "A". A sequence that is no number in base 16 or is cut off
// by the end stays as it stands. Decoded bytes are not looked at again: "_5F41" gives "_41", not
// "A".
QByteArray hexDecoded(const QByteArray& data, char indicator) {
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        bool ok = false;
        const int byte = i + 2 < data.size() && data[i] == indicator ? data.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out += char(byte);
            i += 2;
        } else {
            out += data[i];
        }
    }
    return out;
}

// Each call has its own Scanner, so prefixes changed in one format do not carry over to the next.
std::vector<ZplCommand> splitCommands(QByteArrayView format) { return Scanner(format).commands(); }

}  // namespace virtualprinter
