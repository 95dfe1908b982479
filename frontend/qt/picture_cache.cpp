/*
 * Draws pictures from the art and keeps each one as a QPixmap keyed by size, picture handle and
 * colours, so a picture is drawn once for each size and colouring. A size is the drawing ratio and
 * the device pixel ratio, both in hundredths. sizes_ holds the sizes in use, most recent first.
 * Pushing one past kKeptSizes drops the oldest size's pixmaps and, if no kept size shares its
 * drawing ratio, the art's drawings at that ratio as well.
 */
#include "frontend/qt/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/art.h"
#include "fighters/roster.h"
#include "screens/program.h"

namespace frontend {

namespace {

// A linear search over every character for the one whose sheet has this name; nullopt for any
// group that is no fighter's sheet.
std::optional<fighters::Character> character_of_sheet(std::string_view sheet) {
    for (fighters::Character c : fighters::kAllCharacters)
        if (fighters::info(c).sheet == sheet) return c;
    return std::nullopt;
}

// 1.25 gives 125, so ratios that round to the same hundredth share cache entries.
int hundredths(qreal value) {
    return int(std::lround(value * 100));
}

QImage draw_image(const runtime::PictureBook& book, runtime::Picture picture, qreal ratio,
                  assets::Colours colours) {
    auto name = book.name_of(picture);
    // A picture not in the book draws as a null image, which draw turns into an empty pixmap.
    if (!name) return {};
    const std::string& group = book.group_name(name->group);
    if (auto character = character_of_sheet(group))
        return assets::draw_frame(*character, name->index, ratio, colours);
    if (group == screens::SelectForm::kPortraits) {
        // Player 1's five face right; player 2's five are the same figures mirrored.
        bool mirrored = name->index >= fighters::kCharacterCount;
        auto character = fighters::Character(name->index % fighters::kCharacterCount);
        return assets::draw_portrait(character, mirrored, ratio, colours);
    }
    return {};
}

}  // namespace

const QPixmap& PictureCache::pixmap(const runtime::PictureBook& book, runtime::Picture picture,
                                    qreal scale, qreal device_pixel_ratio,
                                    assets::Colours colours) {
    const qreal ratio = scale * device_pixel_ratio;
    const Size size{hundredths(ratio), hundredths(device_pixel_ratio)};
    // The list is reordered only when the size differs from the most recent one, which covers most
    // calls.
    if (sizes_.empty() || sizes_.front() != size) use_size(size);
    Key key{size, picture.handle, colours};
    auto found = pixmaps_.find(key);
    // An empty result is cached as well, so a picture that cannot be drawn is not tried again.
    if (found == pixmaps_.end())
        found =
            pixmaps_.emplace(key, draw(book, picture, ratio, device_pixel_ratio, colours)).first;
    return found->second;
}

const runtime::Image* PictureCache::second_coloured(const runtime::Screen& screen) const {
    if (!program_) return nullptr;
    const fighters::Module1& module = program_->module;
    // When both players fight as the same character, player 2's image is drawn in the second
    // colours.
    if (&screen == &program_->battle && module.P1Character == module.P2Character)
        return &program_->battle.Player2;
    if (&screen == &program_->select && program_->select.P1Ready == -1)
        if (auto picked = fighters::character_from_index(module.P1Character))
            return program_->select.player2_portraits[std::size_t(*picked)];
    return nullptr;
}

assets::Colours PictureCache::colours_of(const runtime::Image& image) const {
    return second_coloured(image.screen()) == &image ? assets::Colours::Second
                                                     : assets::Colours::First;
}

void PictureCache::use_size(Size size) {
    // Erasing first and then inserting keeps each size in the list once, at the front.
    std::erase(sizes_, size);
    sizes_.insert(sizes_.begin(), size);
    if (sizes_.size() <= kKeptSizes) return;
    const Size gone = sizes_.back();
    sizes_.pop_back();
    // Drops every pixmap whose key has the evicted size.
    std::erase_if(pixmaps_, [gone](const auto& entry) { return std::get<0>(entry.first) == gone; });
    // The art keeps what it drew as well, by the ratio alone.
    if (std::none_of(sizes_.begin(), sizes_.end(),
                     [gone](const Size& kept) { return kept.first == gone.first; }))
        assets::forget_pictures(gone.first / 100.0);
}

QPixmap PictureCache::draw(const runtime::PictureBook& book, runtime::Picture picture, qreal ratio,
                           qreal device_pixel_ratio, assets::Colours colours) {
    QImage image = draw_image(book, picture, ratio, colours);
    if (image.isNull()) return {};
    // Drawn at the scaled size, and shown pixel for pixel on a screen of this ratio.
    image.setDevicePixelRatio(device_pixel_ratio);
    return QPixmap::fromImage(std::move(image));
}

}  // namespace frontend
