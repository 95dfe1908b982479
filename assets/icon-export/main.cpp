// Writes the window icon as OUTDIR/brawlbo2-<size>.png for each size given, for the
// desktop's hicolor icon theme. Runs at build time; needs no display.
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "assets/art.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString out_dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out_dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        QString path = QStringLiteral("%1/brawlbo2-%2.png").arg(out_dir).arg(size);
        if (!assets::draw_icon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
