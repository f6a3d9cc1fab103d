#pragma once

// Internal to platform/db: hash tables keyed by statement texts.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace platform::db {

// Every statement run looks its text up twice (translation, prepared statement), so a
// lookup must cost little next to running a cached statement. For texts of a few
// hundred characters QHash does not: it compares QString keys character by character,
// and its AES hash, in 256-bit registers, stalls the SSE code around it (some 150 ns a
// lookup here). The texts are the module's own: no need to resist chosen collisions.
struct TextHash {
    size_t operator()(QStringView text) const noexcept {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = static_cast<size_t>(text.size()) * sizeof(QChar);
        const unsigned char* const end = bytes + size;
        // Four independent lanes, so that their multiplications overlap.
        std::uint64_t a = size, b = 1, c = 2, d = 3;
        for (; end - bytes >= 32; bytes += 32) {
            a = mix(a, load(bytes));
            b = mix(b, load(bytes + 8));
            c = mix(c, load(bytes + 16));
            d = mix(d, load(bytes + 24));
        }
        for (; end - bytes >= 8; bytes += 8) a = mix(a, load(bytes));
        std::uint64_t rest = 0;
        std::memcpy(&rest, bytes, static_cast<size_t>(end - bytes));
        const std::uint64_t h = mix(mix(mix(mix(a, rest), b), c), d);
        return h ^ (h >> 32);
    }

private:
    static std::uint64_t load(const unsigned char* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
        const std::uint64_t x = (lane ^ word) * 0x9E3779B97F4A7C15ull;
        return x ^ (x >> 29);
    }
};

struct TextEqual {
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <typename T>
using TextMap = std::unordered_map<QString, T, TextHash, TextEqual>;

// A TextMap that remembers the last text found: the same text again in the same buffer
// (a caller running its statement once more) is found without hashing it. The copy kept
// holds the buffer, so a buffer at that address is that text.
template <typename T>
class TextCache {
public:
    const T* find(const QString& text) {
        if (last_ && lastText_.constData() == text.constData() && lastText_.size() == text.size()) return &*last_;
        const auto it = map_.find(text);
        if (it == map_.end()) return nullptr;
        lastText_ = text;
        last_ = it->second;
        return &it->second;
    }
    void insert(const QString& text, T value) { map_.insert_or_assign(text, std::move(value)); }
    void clear() {
        map_.clear();
        last_.reset();
        lastText_.clear();
    }
    std::size_t size() const { return map_.size(); }

private:
    TextMap<T> map_;
    QString lastText_;
    std::optional<T> last_;
};

}  // namespace platform::db
