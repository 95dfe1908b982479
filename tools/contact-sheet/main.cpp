// Writes the fighters' contact sheets: one PNG per character with every frame of its
// sheet, labelled with its index, pose and facing, on a checker so that transparency
// shows; one PNG of the select-screen portraits; and one of each fighter facing itself in
// both colour sets.
//
// With --reach it also measures where each blow's limb meets every frame it can be judged
// against, and says which pictures tell a different story from the reach.
//
//   brawlbo2-contact-sheet OUTDIR [--dpr N] [--reach]
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/art.h"
#include "assets/contact.h"
#include "fighters/rules.h"
#include "frontend/qt/pixels.h"

namespace {

constexpr int kColumns = 8;
constexpr int kGap = 6;
constexpr int kLabelHeight = 14;
constexpr int kTitleHeight = 24;

void paint_checker(QPainter& painter, QRectF area) {
    constexpr int kSquare = 8;
    painter.fillRect(area, QColor(0xf4, 0xf4, 0xf4));
    for (int y = 0; y * kSquare < area.height(); ++y)
        for (int x = (y % 2); x * kSquare < area.width(); x += 2)
            painter.fillRect(
                QRectF(area.x() + x * kSquare, area.y() + y * kSquare, kSquare, kSquare)
                    .intersected(area),
                QColor(0xdc, 0xdc, 0xdc));
}

QString label_of(fighters::Character character, int index) {
    auto meaning = fighters::meaning_of(character, index);
    if (!meaning) return QString::number(index) + " ?";
    using fighters::Pose;
    QString label = QStringLiteral("%1 %2").arg(index).arg(
        QString::fromUtf8(fighters::pose_name(meaning->pose).data(),
                          qsizetype(fighters::pose_name(meaning->pose).size())));
    bool sequence = meaning->pose == Pose::Sway || meaning->pose == Pose::Punch ||
                    meaning->pose == Pose::Kick || meaning->pose == Pose::Fall;
    if (sequence) label += QStringLiteral(" %1/%2").arg(meaning->step + 1).arg(meaning->length);
    label += meaning->facing == fighters::Facing::Right ? " R" : " L";
    return label;
}

QString name_of(fighters::Character character) {
    auto name = fighters::info(character).name;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A white sheet of `width` x `height` (at 1x) with a bold title; the painter is left with the
// small font of the labels.
class Sheet {
public:
    Sheet(int width, int height, qreal dpr, const QString& title, int title_px)
        : image_(int(width * dpr), int(height * dpr), QImage::Format_ARGB32_Premultiplied) {
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::white);
        painter_.begin(&image_);
        QFont font = painter_.font();
        font.setPixelSize(title_px);
        font.setBold(true);
        painter_.setFont(font);
        painter_.drawText(QRectF(kGap, 0, width, kTitleHeight), Qt::AlignVCenter, title);
        font.setPixelSize(10);
        font.setBold(false);
        painter_.setFont(font);
    }

    QPainter& painter() { return painter_; }
    QImage finished() {
        painter_.end();
        return image_;
    }

private:
    QImage image_;
    QPainter painter_;
};

QImage character_sheet(fighters::Character character, qreal dpr) {
    const int count = fighters::info(character).frame_count;
    const int rows = (count + kColumns - 1) / kColumns;
    const int cell_w = assets::kFrameSize + kGap, cell_h = assets::kFrameSize + kLabelHeight + kGap;
    const int width = kGap + kColumns * cell_w, height = kTitleHeight + rows * cell_h + kGap;

    Sheet sheet(width, height, dpr, name_of(character) + QStringLiteral(" - %1 frames").arg(count),
                14);
    QPainter& painter = sheet.painter();

    for (int index = 0; index < count; ++index) {
        QPointF at(kGap + (index % kColumns) * cell_w, kTitleHeight + (index / kColumns) * cell_h);
        QRectF frame_area(at, QSizeF(assets::kFrameSize, assets::kFrameSize));
        paint_checker(painter, frame_area);
        painter.drawImage(at, assets::draw_frame(character, index, dpr));
        painter.setPen(QColor(0x30, 0x30, 0x30));
        painter.drawText(
            QRectF(at.x(), at.y() + assets::kFrameSize, assets::kFrameSize, kLabelHeight),
            Qt::AlignCenter, label_of(character, index));
    }
    return sheet.finished();
}

QImage portrait_sheet(qreal dpr) {
    // As on the select screen: player one's row faces right, player two's faces left; in the
    // last row player two's portraits as they show for the fighter player one has picked.
    struct Row {
        const char* label;
        bool mirrored;
        assets::Colours colours;
        QColor box;
    };
    const Row rows[] = {{" P1", false, assets::Colours::First, QColor(0x3a, 0x6e, 0xc8)},
                        {" P2", true, assets::Colours::First, QColor(0xc8, 0x3a, 0x3a)},
                        {" 2nd", true, assets::Colours::Second, QColor(0xc8, 0x3a, 0x3a)}};
    const int cell_w = assets::kPortraitWidth + kGap,
              cell_h = assets::kPortraitHeight + kLabelHeight + kGap;
    const int width = kGap + fighters::kCharacterCount * cell_w,
              height = kTitleHeight + int(std::size(rows)) * cell_h + kGap;
    Sheet sheet(width, height, dpr, "Portraits", 12);
    QPainter& painter = sheet.painter();
    for (int row = 0; row < int(std::size(rows)); ++row) {
        for (auto character : fighters::kAllCharacters) {
            QPointF at(kGap + int(character) * cell_w, kTitleHeight + row * cell_h);
            painter.fillRect(QRectF(at, QSizeF(assets::kPortraitWidth, assets::kPortraitHeight)),
                             rows[row].box);
            painter.drawImage(
                at, assets::draw_portrait(character, rows[row].mirrored, dpr, rows[row].colours));
            painter.setPen(QColor(0x30, 0x30, 0x30));
            painter.drawText(QRectF(at.x() - 4, at.y() + assets::kPortraitHeight,
                                    assets::kPortraitWidth + 8, kLabelHeight),
                             Qt::AlignCenter, name_of(character) + rows[row].label);
        }
    }
    return sheet.finished();
}

// Each fighter squaring up to itself, as in a mirror match: player 1 in the first colours,
// player 2 in the second.
QImage colours_sheet(qreal dpr) {
    const int cell_w = 2 * assets::kFrameSize - 30 + kGap,
              cell_h = assets::kFrameSize + kLabelHeight + kGap;
    const int width = kGap + fighters::kCharacterCount * cell_w, height = kTitleHeight + cell_h;
    Sheet sheet(width, height, dpr, "Mirror matches: player 2 in the second colours", 12);
    QPainter& painter = sheet.painter();
    for (auto character : fighters::kAllCharacters) {
        const auto& info = fighters::info(character);
        QPointF at(kGap + int(character) * cell_w, kTitleHeight);
        paint_checker(painter, QRectF(at, QSizeF(cell_w - kGap, assets::kFrameSize)));
        painter.drawImage(at, assets::draw_frame(character, info.right.stand, dpr));
        painter.drawImage(
            at + QPointF(assets::kFrameSize - 30, 0),
            assets::draw_frame(character, info.left.stand, dpr, assets::Colours::Second));
        painter.setPen(QColor(0x30, 0x30, 0x30));
        painter.drawText(QRectF(at.x(), at.y() + assets::kFrameSize, cell_w - kGap, kLabelHeight),
                         Qt::AlignCenter, name_of(character) + " - " + name_of(character));
    }
    return sheet.finished();
}

QString frame_label(fighters::Character character, int index) {
    return name_of(character) + " " + label_of(character, index);
}

// The largest gap, in device pixels, at which the limb touches the target; -1 if none does.
int reach_of(const assets::Silhouette& limb, fighters::Facing facing,
             const assets::Silhouette& target) {
    for (int gap = limb.width(); gap >= 0; --gap)
        if (assets::touches_at(limb, facing, target, gap)) return gap;
    return -1;
}

// Prints, for every blow, how far its limb reaches into each frame it may meet, and the cases
// where the picture disagrees with the reach: a limb that touches a fighter just outside it,
// or stops short of one just inside. Returns the number of such cases.
int report_reach(qreal dpr) {
    const std::vector<int> inside =
        frontend::pixel_distances(fighters::kReach - 2 * runtime::kTwipsPerPixel);
    const std::vector<int> outside =
        frontend::pixel_distances(fighters::kReach + 2 * runtime::kTwipsPerPixel);
    std::vector<std::pair<assets::Target, assets::Silhouette>> targets;
    for (const auto& target : assets::every_target())
        targets.emplace_back(target, assets::figure_silhouette(target, dpr));
    int cases = 0, drawn_touching = 0, drawn_apart = 0;
    std::printf("At %gx: touching %d px or closer, apart %d px or further\n", dpr,
                int(*std::max_element(inside.begin(), inside.end()) * dpr),
                int(*std::min_element(outside.begin(), outside.end()) * dpr));
    for (const auto& blow : assets::every_blow()) {
        const assets::Silhouette limb = assets::striking_silhouette(blow, dpr);
        int least = 1 << 20, most = -1;
        QStringList wrong;
        for (const auto& [target, figure] : targets) {
            ++cases;
            int reach = reach_of(limb, blow.facing, figure);
            least = std::min(least, reach);
            most = std::max(most, reach);
            auto touches_at = [&, &figure = figure](int gap) {
                return assets::touches_at(limb, blow.facing, figure, int(gap * dpr));
            };
            bool touches = std::all_of(inside.begin(), inside.end(), touches_at);
            bool apart = std::none_of(outside.begin(), outside.end(), touches_at);
            drawn_apart += !touches;
            drawn_touching += !apart;
            if (!touches || !apart)
                wrong << QStringLiteral("%1:%2")
                             .arg(frame_label(target.character, target.frame))
                             .arg(reach);
        }
        std::printf("  %-24s reaches %3d..%3d  %s\n",
                    qPrintable(frame_label(blow.attacker, blow.frame)), least, most,
                    qPrintable(wrong.join(", ")));
    }
    std::printf(
        "%d of %d cases drawn wrong at %gx: %d misses drawn touching, %d hits drawn "
        "apart\n",
        drawn_touching + drawn_apart, cases, dpr, drawn_touching, drawn_apart);
    return drawn_touching + drawn_apart;
}

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString out_dir;
    qreal dpr = 1;
    bool reach = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--dpr" && i + 1 < args.size()) {
            bool ok = false;
            dpr = args[++i].toDouble(&ok);
            if (!ok || dpr < 0.5 || dpr > 8) {
                std::fprintf(stderr, "--dpr wants a number from 0.5 to 8\n");
                return 2;
            }
        } else if (args[i] == "--reach") {
            reach = true;
        } else if (out_dir.isEmpty() && !args[i].startsWith("--")) {
            out_dir = args[i];
        } else {
            out_dir.clear();
            break;
        }
    }
    if (out_dir.isEmpty()) {
        std::fprintf(stderr, "usage: brawlbo2-contact-sheet OUTDIR [--dpr N] [--reach]\n");
        return 2;
    }
    if (!QDir().mkpath(out_dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out_dir));
        return 1;
    }

    bool ok = true;
    for (auto character : fighters::kAllCharacters)
        ok &= save(character_sheet(character, dpr),
                   QStringLiteral("%1/contact-%2.png").arg(out_dir, name_of(character).toLower()));
    ok &= save(portrait_sheet(dpr), out_dir + "/portraits.png");
    ok &= save(colours_sheet(dpr), out_dir + "/colours.png");
    if (reach)
        for (qreal ratio : {1.0, 2.0}) ok &= report_reach(ratio) == 0;
    return ok ? 0 : 1;
}
