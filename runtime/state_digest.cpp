/*
 * Implements the two state visitors. StateDigest folds each told value into one 64-bit word,
 * reading a text as its length and then its bytes in little-endian words. StateLines keeps every
 * field as a name and value pair and numbers names told more than once, so that first_difference
 * can point at the first field where two states part.
 */
#include "runtime/state_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace runtime {

void StateDigest::text(std::string_view, std::string_view, std::string_view value) {
    // The length goes in before the bytes, so two texts told one after another, such as "ab" then
    // "c" against "a" then "bc", feed different words.
    add(~std::uint64_t(value.size()));  // a text never reads as the number it might spell
    const auto* bytes = reinterpret_cast<const unsigned char*>(value.data());
    std::size_t size = value.size();
    std::size_t at = 0;
    // On a little-endian machine a copied word equals the one the byte loop below builds, so whole
    // words are taken directly; on any other machine every byte goes through the loop, and the
    // digest comes out the same.
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= size; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            add(word);
        }
    }
    // The tail, or the whole text on a big-endian machine: for an 11-byte text, after one full
    // word at is 8 and n is 3, so bytes 8 to 10 fill the low 24 bits and the rest stay zero.
    for (; at < size; at += 8) {
        std::uint64_t word = 0;
        std::size_t n = std::min<std::size_t>(8, size - at);
        for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t(bytes[at + i]) << (8 * i);
        add(word);
    }
}

std::uint64_t StateDigest::value() const {
    // splitmix64's finaliser, so that states a field apart lie far apart.
    std::uint64_t z = hash_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

std::string StateLines::name(std::string_view object, std::string_view field) {
    std::string full(object);
    if (!field.empty()) {
        full += '.';
        full += field;
    }
    // The counts are kept for the visitor's whole life, and take() does not clear them.
    int times = ++told_[full];
    if (times > 1) full += " #" + std::to_string(times);
    return full;
}

void StateLines::number(std::string_view object, std::string_view field, std::int64_t value) {
    lines_.emplace_back(name(object, field), std::to_string(value));
}

void StateLines::text(std::string_view object, std::string_view field, std::string_view value) {
    lines_.emplace_back(name(object, field), std::string(value));
}

void StateLines::picture(std::string_view object, std::string_view field, Picture picture) {
    lines_.emplace_back(name(object, field),
                        book_ ? book_->describe(picture) : std::to_string(picture.handle));
}

std::optional<std::size_t> first_difference(const StateLines::Lines& a,
                                            const StateLines::Lines& b) {
    // Names and values are both compared; when one list is the start of the other, the place
    // returned is the shorter list's length.
    auto [in_a, in_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (in_a == a.end() && in_b == b.end()) return std::nullopt;
    return std::size_t(in_a - a.begin());
}

}  // namespace runtime
