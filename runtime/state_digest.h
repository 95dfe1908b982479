// Two ways of reading the state a snapshot keeps (runtime/snapshot.h): a digest of every value,
// one number that is the same on every machine for the same state, and the state's lines by
// name ("P1Kick.Due 1234") for people and for finding the first field where two states part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/picture.h"
#include "runtime/snapshot.h"

namespace runtime {

// 64 bits over the values in the order they are told; the names are left out, as every state
// tells the same names in the same order. Eight bytes at a time, little-endian whatever the
// machine.
class StateDigest : public StateVisitor {
public:
    void number(std::string_view, std::string_view, std::int64_t value) override {
        add(std::uint64_t(value));
    }
    void clockwork(std::string_view, std::string_view, std::int64_t value) override {
        add(std::uint64_t(value));
    }
    void text(std::string_view, std::string_view, std::string_view value) override;
    std::uint64_t value() const;

private:
    // Each step maps the digest so far one to one, so two states that differ in one number
    // never share a digest; value() spreads the bits at the end.
    void add(std::uint64_t word) { hash_ = (hash_ ^ word) * kOdd; }
    static constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15;

    std::uint64_t hash_ = 0xcbf29ce484222325;
};

// Every field as a line: "OBJECT.FIELD" (or the variable's name) and the value as text.
// Pictures read "ManImages(11)" with a picture book. A name told again (the brain's sightings)
// is numbered from its second time: "Computer1.Brain.Sighting.At #2".
class StateLines : public StateVisitor {
public:
    using Lines = std::vector<std::pair<std::string, std::string>>;
    explicit StateLines(const PictureBook* book = nullptr) : book_(book) {}

    void number(std::string_view object, std::string_view field, std::int64_t value) override;
    void text(std::string_view object, std::string_view field, std::string_view value) override;
    void picture(std::string_view object, std::string_view field, Picture picture) override;

    const Lines& lines() const { return lines_; }
    Lines take() { return std::move(lines_); }

private:
    std::string name(std::string_view object, std::string_view field);

    const PictureBook* book_;
    Lines lines_;
    std::unordered_map<std::string, int> told_;
};

// The first line where two states' lines part, by its place; nullopt when they are alike.
std::optional<std::size_t> first_difference(const StateLines::Lines& a, const StateLines::Lines& b);

}  // namespace runtime
