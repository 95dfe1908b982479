// The pixels of the game's pictures, drawn on first use and kept. A picture is known by its
// handle; its name in the book (sheet and index) says what to draw.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <map>
#include <utility>

#include "runtime/picture.h"

namespace frontend {

class PictureCache {
public:
    // The picture at its natural size (97 x 97 for a battle frame, 52 x 97 for a portrait)
    // drawn for a screen of the given device pixel ratio; a null pixmap for no picture.
    // Every program builds its book the same way, so a handle names the same picture in each.
    const QPixmap& pixmap(const runtime::PictureBook& book, runtime::Picture picture,
                          qreal device_pixel_ratio);

    std::size_t size() const { return pixmaps_.size(); }

private:
    static QPixmap draw(const runtime::PictureBook& book, runtime::Picture picture,
                        qreal device_pixel_ratio);

    using Key = std::pair<std::uint32_t, int>;  // handle, device pixel ratio in hundredths
    std::map<Key, QPixmap> pixmaps_;
};

}  // namespace frontend
