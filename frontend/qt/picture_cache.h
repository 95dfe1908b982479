// The pixels of the game's pictures, drawn on first use and kept. A picture is known by its
// handle; its name in the book (sheet and index) says what to draw. Pictures are drawn at the
// pixel size they are shown at, and kept for the few sizes shown last: a window being
// resized asks for a new size at every step, and the sizes it passed through are let go.
//
// When both players picked the same fighter, player 2 wears the fighter's second colours, so
// that the two can be told apart. On the battle screen that is player 2's fighter while
// P1Character and P2Character are the same; on the select screen it is player 2's portrait
// of the fighter player 1 has picked during this visit, so a player sees before picking how
// a mirror match will show them. Both are read afresh at every paint, as the game reads the
// selection values; a picture keeps its name, only its colours differ. The second colours
// are drawn and kept only once something is shown in them.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "assets/description.h"
#include "runtime/element.h"
#include "runtime/picture.h"

namespace screens {
class Program;
}

namespace frontend {

class PictureCache {
public:
    // The picture at its natural size (97 x 97 for a battle frame, 52 x 97 for a portrait)
    // times `scale`, drawn for a screen of the given device pixel ratio: its pixels are
    // those of the window, and it is drawn pixel for pixel. A null pixmap for no picture.
    // Every program builds its book the same way, so a handle names the same picture in each.
    const QPixmap& pixmap(const runtime::PictureBook& book, runtime::Picture picture, qreal scale,
                          qreal device_pixel_ratio,
                          assets::Colours colours = assets::Colours::First);

    // From now on the program's players are told apart in a mirror match. Without it every
    // picture is drawn in its first colours.
    void tell_players_apart(const screens::Program& program) { program_ = &program; }
    // The image of a screen drawn in the second colours at this moment, if any.
    const runtime::Image* second_coloured(const runtime::Screen& screen) const;
    assets::Colours colours_of(const runtime::Image& image) const;

    std::size_t size() const { return pixmaps_.size(); }

    // How many sizes are kept: a window of each screen and one more.
    static constexpr std::size_t kKeptSizes = 3;

private:
    // A size: scale times device pixel ratio, and the device pixel ratio, in hundredths.
    using Size = std::pair<int, int>;
    using Key = std::tuple<Size, std::uint32_t, assets::Colours>;  // size, handle, colours

    void use_size(Size size);
    static QPixmap draw(const runtime::PictureBook& book, runtime::Picture picture, qreal ratio,
                        qreal device_pixel_ratio, assets::Colours colours);

    std::map<Key, QPixmap> pixmaps_;
    const screens::Program* program_ = nullptr;
    std::vector<Size> sizes_;  // the sizes kept, the one used last first
};

}  // namespace frontend
