// Pictures with identity. An image shows a picture; setting one image's picture from
// another makes both show that one picture, and "which frame is shown" is a comparison of
// handles, never of pixels. The book remembers a name for every picture (sheet and index),
// which the front end uses to draw it and the scenario scripts to print it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct Picture {
    std::uint32_t handle = 0;  // 0: no picture

    bool empty() const { return handle == 0; }
    friend bool operator==(const Picture&, const Picture&) = default;
};

class PictureBook {
public:
    struct Name {
        int group = 0;  // index of the sheet (or other group of pictures) in this book
        int index = 0;
    };

    // Registers a group of `count` pictures named GROUP(0) .. GROUP(count-1) and returns
    // the group's number. Handles of one group are consecutive.
    int add_group(std::string_view group, int count);
    Picture picture(int group, int index) const;
    std::optional<int> find_group(std::string_view group) const;
    int group_size(int group) const { return groups_[std::size_t(group)].count; }
    const std::string& group_name(int group) const { return groups_[std::size_t(group)].name; }

    // Sheet and index of a picture; nullopt for no picture or an unknown handle.
    std::optional<Name> name_of(Picture p) const {
        if (p.handle == 0 || p.handle > names_.size()) return std::nullopt;
        return names_[p.handle - 1];
    }
    // "ManImages(11)", or "none".
    std::string describe(Picture p) const;
    // Parses "SHEET(INDEX)" or "none".
    std::optional<Picture> parse(std::string_view text) const;
    std::uint32_t size() const { return std::uint32_t(names_.size()); }

private:
    struct Group {
        std::string name;
        std::uint32_t first_handle;
        int count;
    };
    std::vector<Group> groups_;
    std::vector<Name> names_;  // by handle - 1
};

}  // namespace runtime
