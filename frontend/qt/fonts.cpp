#include "frontend/qt/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace frontend {

namespace {

constexpr const char* kSans = "Liberation Sans";     // for "MS Sans Serif"
constexpr const char* kSerif = "Linux Libertine O";  // for "Baskerville Old Face"

constexpr const char* kBundledFiles[] = {
    ":/brawlbo2/fonts/LiberationSans-Regular.ttf",
    ":/brawlbo2/fonts/LiberationSans-Bold.ttf",
    ":/brawlbo2/fonts/LinLibertine_R.otf",
    ":/brawlbo2/fonts/LinLibertine_RB.otf",
};

// Registered once, before the first text is drawn.
bool register_bundled_fonts() {
    for (const char* file : kBundledFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            std::fprintf(stderr, "brawlbo2: the bundled font %s could not be loaded\n", file);
    }
    return true;
}

void ensure_fonts_registered() {
    [[maybe_unused]] static bool registered = register_bundled_fonts();
}

const char* bundled_family(std::string_view asked) {
    if (asked == "Baskerville Old Face") return kSerif;
    return kSans;  // "MS Sans Serif", and any other face a screen might name
}

}  // namespace

QFont font_for(const runtime::Font& font) {
    ensure_fonts_registered();
    QFont qfont(QString::fromLatin1(bundled_family(font.family)));
    qfont.setPixelSize(int(std::lround(font.point_size * 96.0 / 72.0)));
    qfont.setBold(font.bold);
    qfont.setUnderline(font.underline);
    return qfont;
}

QFont control_font() {
    return font_for({.family = "MS Sans Serif", .point_size = 8});
}

}  // namespace frontend
