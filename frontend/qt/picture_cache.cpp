#include "frontend/qt/picture_cache.h"

#include <cmath>
#include <optional>

#include "assets/art.h"
#include "fighters/roster.h"
#include "screens/select_form.h"

namespace frontend {

namespace {

std::optional<fighters::Character> character_of_sheet(std::string_view sheet) {
    for (fighters::Character c : fighters::kAllCharacters)
        if (fighters::info(c).sheet == sheet) return c;
    return std::nullopt;
}

}  // namespace

const QPixmap& PictureCache::pixmap(const runtime::PictureBook& book, runtime::Picture picture,
                                    qreal device_pixel_ratio) {
    Key key{picture.handle, int(std::lround(device_pixel_ratio * 100))};
    auto found = pixmaps_.find(key);
    if (found == pixmaps_.end())
        found = pixmaps_.emplace(key, draw(book, picture, device_pixel_ratio)).first;
    return found->second;
}

QPixmap PictureCache::draw(const runtime::PictureBook& book, runtime::Picture picture,
                           qreal device_pixel_ratio) {
    auto name = book.name_of(picture);
    if (!name) return {};
    const std::string& group = book.group_name(name->group);
    if (auto character = character_of_sheet(group))
        return QPixmap::fromImage(assets::draw_frame(*character, name->index, device_pixel_ratio));
    if (group == screens::SelectForm::kPortraits) {
        // Player 1's five face right; player 2's five are the same figures mirrored.
        bool mirrored = name->index >= fighters::kCharacterCount;
        auto character = fighters::Character(name->index % fighters::kCharacterCount);
        return QPixmap::fromImage(assets::draw_portrait(character, mirrored, device_pixel_ratio));
    }
    return {};
}

}  // namespace frontend
