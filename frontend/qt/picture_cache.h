// The pixels of the game's pictures, drawn on first use and kept. A picture is known by its
// handle; its name in the book (sheet and index) says what to draw. Pictures are drawn at the
// pixel size they are shown at, and kept for the few sizes shown last: a window being
// resized asks for a new size at every step, and the sizes it passed through are let go.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "runtime/picture.h"

namespace frontend {

class PictureCache {
public:
    // The picture at its natural size (97 x 97 for a battle frame, 52 x 97 for a portrait)
    // times `scale`, drawn for a screen of the given device pixel ratio: its pixels are
    // those of the window, and it is drawn pixel for pixel. A null pixmap for no picture.
    // Every program builds its book the same way, so a handle names the same picture in each.
    const QPixmap& pixmap(const runtime::PictureBook& book, runtime::Picture picture, qreal scale,
                          qreal device_pixel_ratio);

    std::size_t size() const { return pixmaps_.size(); }

    // How many sizes are kept: a window of each screen and one more.
    static constexpr std::size_t kKeptSizes = 3;

private:
    // A size: scale times device pixel ratio, and the device pixel ratio, in hundredths.
    using Size = std::pair<int, int>;
    using Key = std::tuple<Size, std::uint32_t>;  // size, handle

    void use_size(Size size);
    static QPixmap draw(const runtime::PictureBook& book, runtime::Picture picture, qreal ratio,
                        qreal device_pixel_ratio);

    std::map<Key, QPixmap> pixmaps_;
    std::vector<Size> sizes_;  // the sizes kept, the one used last first
};

}  // namespace frontend
