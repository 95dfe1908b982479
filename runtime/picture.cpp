/*
 * Handles are given out from 1 upward, each group's consecutively, and names_ maps each handle
 * back to its group and index. describe and parse turn pictures into "GROUP(INDEX)" text and back.
 */
#include "runtime/picture.h"

#include <charconv>

namespace runtime {

int PictureBook::add_group(std::string_view group, int count) {
    int number = int(groups_.size());
    // Handle 0 means no picture, so the first group starts at 1: a first group of 12 takes handles
    // 1-12 and the next group starts at 13.
    groups_.push_back({std::string(group), std::uint32_t(names_.size() + 1), count});
    for (int i = 0; i < count; ++i) names_.push_back({number, i});
    return number;
}

Picture PictureBook::picture(int group, int index) const {
    const Group& g = groups_[std::size_t(group)];
    // An index outside the group gives the empty picture, which parse refuses.
    if (index < 0 || index >= g.count) return {};
    return Picture{g.first_handle + std::uint32_t(index)};
}

std::optional<int> PictureBook::find_group(std::string_view group) const {
    // On a repeated name the first group wins.
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return int(i);
    return std::nullopt;
}

std::string PictureBook::describe(Picture p) const {
    auto name = name_of(p);
    if (!name) return "none";
    return group_name(name->group) + "(" + std::to_string(name->index) + ")";
}

std::optional<Picture> PictureBook::parse(std::string_view text) const {
    if (text == "none") return Picture{};
    auto open = text.find('(');
    // At least one character must sit between the parentheses.
    if (open == std::string_view::npos || text.size() < open + 3 || text.back() != ')')
        return std::nullopt;
    auto group = find_group(text.substr(0, open));
    if (!group) return std::nullopt;
    std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int index = -1;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (err != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    Picture p = picture(*group, index);
    if (p.empty()) return std::nullopt;
    return p;
}

}  // namespace runtime
