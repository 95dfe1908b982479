/*
 * The training view takes a snapshot (Shown) of the game at a moment on its clock: both panels'
 * text, reach lines, fighter tops, recent flashes and the advantage line. look compares a fresh
 * snapshot with the stored one and asks the window to repaint only the twips areas that differ.
 * paint then redraws from shown_ each part whose area meets the painter's clip. The strip is drawn
 * straight from the watch at shown_.now. All text goes through a cache of laid-out QStaticText
 * keyed by text and font.
 */
#include "frontend/qt/training_view.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "fighters/rules.h"
#include "frontend/qt/fonts.h"
#include "frontend/qt/pad_highlights.h"
#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::kPlayers;
using fighters::PlayerNo;
using training::Activity;
using training::Result;

namespace {

// Layout, in twips of the battle screen. The panels lie under the health bars and the
// computer's tags, beside the buttons; the strip across the sky above the caption band and
// the fighters.
constexpr int kPanelTop = 1200;
constexpr int kPanelWidth = 3900;
constexpr int kLineHeight = 195;
// Five lines of 195 twips make each panel 975 twips high.
constexpr int kPanelLines = 5;
constexpr int kStageLeft = 120;     // the left end of player 1's health bar
constexpr int kStageRight = 10635;  // as far from the screen's right edge
constexpr int kStripTop = 2280;
constexpr int kStripHeight = 1200;
constexpr int kTextSize = 165;   // twips, the height of the panels' letters
constexpr int kSmallSize = 135;  // the strip's

// The strip's inside, in scene pixels from its top-left corner.
constexpr int kLabelColumn = 28;  // "P1", "P2"
constexpr int kTimelineEndGap = 6;
// Scene-pixel rows: P1 keys 3 to 17 and actions 18 to 29, then P2 actions 32 to 43 and keys 44 to
// 58. The two action rows meet in the middle, and the axis at 61 lies below them all.
constexpr std::array<int, 2> kKeysRowTop = {3, 44};      // each player's keys, 14 high
constexpr std::array<int, 2> kActionsRowTop = {18, 32};  // what each fighter did, 11 high
constexpr int kKeysRowHeight = 14;
constexpr int kActionsRowHeight = 11;
constexpr int kAxisTop = 61;

QColor player_colour(PlayerNo player) {
    return to_qcolor(PadHighlights::kColours[std::size_t(player)]);
}

const QColor kNavy(0x00, 0x00, 0x80);  // the front end's text, as the computer's tags

QColor result_colour(Result result) {
    switch (result) {
        case Result::Hit:
            return QColor(200, 0, 0);
        case Result::Blocked:
            return QColor(190, 110, 0);
        case Result::Miss:
            return QColor(100, 100, 100);
    }
    // Reached only for a value outside the enum.
    return Qt::black;
}

QColor activity_colour(Activity activity) {
    switch (activity) {
        case Activity::Walk:
            return QColor(110, 175, 110);
        case Activity::Punch:
            return QColor(240, 150, 40);
        case Activity::Kick:
            return QColor(215, 75, 35);
        case Activity::Block:
            return QColor(90, 120, 200);
        case Activity::Hurt:
            return QColor(165, 85, 165);
        case Activity::Fall:
            return QColor(85, 85, 85);
        case Activity::None:
            break;
    }
    // None, like any unknown value, draws a transparent bar.
    return Qt::transparent;
}

// Whether the painter's clip reaches into a twips area (no clip: everything is painted).
bool touches(const QPainter& painter, const runtime::Rect& twips) {
    QRectF clip = painter.clipBoundingRect();
    // An empty clip bounding rect is taken as no clip at all.
    return clip.isEmpty() || clip.intersects(QRectF(pixel_rect(twips)));
}

QPointF scene_point(double x_twips, double y_twips) {
    // Kept as doubles, so antialiased strokes can fall between pixels.
    return QPointF(x_twips / runtime::kTwipsPerPixel, y_twips / runtime::kTwipsPerPixel);
}

std::string ms_text(runtime::Ms ms) {
    return std::to_string(ms) + " ms";
}

// The game's clock as seconds with its milliseconds: "12.345 s".
std::string clock_text(runtime::Ms now) {
    // Adding 1000 gives four digits and substr(1) drops the leading 1, keeping the zeros: 12045
    // gives 1045, then "045", then "12.045 s".
    std::string ms = std::to_string(1000 + now % 1000).substr(1);
    return std::to_string(now / 1000) + "." + ms + " s";
}

}  // namespace

TrainingView::TrainingView(screens::Program& program, const training::Watch& watch)
    : program_(program), watch_(watch) {
    // Fonts are built once here; the max keeps each pixel size at least 1.
    text_font_ = control_font();
    text_font_.setPixelSize(std::max(1, to_pixels(kTextSize)));
    bold_font_ = text_font_;
    bold_font_.setBold(true);
    small_font_ = control_font();
    small_font_.setPixelSize(std::max(1, to_pixels(kSmallSize)));
    letters_font_ = small_font_;
    letters_font_.setBold(true);
}

// The returned reference lives in laid_out_. It holds only until a later call finds more than 256
// entries and clears the map.
const QStaticText& TrainingView::laid_out(const std::string& text, const QFont& font) const {
    // The countdowns and the clock bring new text at every paint; the cache starts afresh
    // when it has grown to a few paints' worth.
    if (laid_out_.size() > 256) laid_out_.clear();
    auto key = std::make_pair(text, font.key());
    auto it = laid_out_.find(key);
    if (it != laid_out_.end()) return it->second;
    QStaticText layout(QString::fromStdString(text));
    layout.setTextFormat(Qt::PlainText);
    layout.setPerformanceHint(QStaticText::AggressiveCaching);
    layout.prepare(QTransform(), font);  // laid out again by Qt at another scale, once
    // emplace returns the new entry's iterator, so the layout is not looked up again.
    return laid_out_.emplace(key, std::move(layout)).first->second;
}

void TrainingView::write(QPainter& painter, const QRectF& box, Qt::Alignment align,
                         const std::string& text, const QFont& font) const {
    const QStaticText& layout = laid_out(text, font);
    const QSizeF size = layout.size();
    // Right wins over centre, and left is the default. A 40-wide text centred in a box from 0 to
    // 100 starts at 50 - 20 = 30.
    double x = align & Qt::AlignRight     ? box.right() - size.width()
               : align & Qt::AlignHCenter ? box.center().x() - size.width() / 2
                                          : box.left();
    double y = align & Qt::AlignBottom    ? box.bottom() - size.height()
               : align & Qt::AlignVCenter ? box.center().y() - size.height() / 2
                                          : box.top();
    painter.setFont(font);
    painter.drawStaticText(QPointF(x, y), layout);
}

runtime::Rect TrainingView::panel_area(PlayerNo player) {
    // Player 2's panel ends at kStageRight, so it starts at 10635 - 3900 = 6735.
    int left = player == PlayerNo::One ? kStageLeft : kStageRight - kPanelWidth;
    return {left, kPanelTop, kPanelWidth, kPanelLines * kLineHeight};
}

runtime::Rect TrainingView::strip_area() {
    return {kStageLeft, kStripTop, kStageRight - kStageLeft, kStripHeight};
}

TrainingView::Panel TrainingView::panel_for(const training::FighterReading& reading,
                                            PlayerNo player, fighters::Character character,
                                            Names names) {
    Panel panel;
    panel.fighter = std::string("Player ") + (player == PlayerNo::One ? "1" : "2") + ": " +
                    std::string(fighters::info(character).name);
    // The Words case fills all four lines from training's wording and returns early.
    if (names == Names::Words) {
        panel.frame = training::doing_words(reading);
        panel.timer = training::next_words(reading);
        panel.countdown = training::takes_words(reading.takes);
        panel.reach = training::reach_words(reading.reach);
        return panel;
    }
    panel.frame = training::pose_text(reading.frame) + ", " + reading.frame.name;
    // Code case. A positive hit_frame_in counts down to the hit frame, and zero or less means the
    // fighter stands on it. With no hit frame the line shows the next tick. The latter two read
    // next_tick_in, which must then be set.
    if (reading.timer) {
        panel.timer = reading.timer->name() + ", every " + ms_text(reading.timer->interval());
        if (reading.hit_frame_in && *reading.hit_frame_in > 0)
            panel.countdown = "hit frame in " + ms_text(*reading.hit_frame_in);
        else if (reading.hit_frame_in)
            panel.countdown = "on the hit frame; next tick in " + ms_text(*reading.next_tick_in);
        else
            panel.countdown = "next tick in " + ms_text(*reading.next_tick_in);
    } else {
        // With no timer the countdown line stays empty.
        panel.timer = "no timer moves it on";
    }
    const training::Reach& r = reading.reach;
    // abs because the reach may run leftwards: from 2000 to 1200 reads "reach 800".
    panel.reach = "reach " + std::to_string(std::abs(r.to - r.from)) + ", gap " +
                  std::to_string(r.gap) + ": " + (r.opponent_inside ? "in reach" : "out of reach");
    return panel;
}

TrainingView::Shown TrainingView::read(runtime::Ms now) const {
    fighters::BattleForm& b = program_.battle;
    Shown shown;
    shown.now = now;
    // The version lets the strip repaint when the watch gains entries, even if now did not move.
    shown.watch_version = watch_.version();
    for (PlayerNo p : kPlayers) {
        training::FighterReading reading = training::read_fighter(b, p, now);
        shown.panels[std::size_t(p)] = panel_for(reading, p, b.character(p), names_);
        shown.reach[std::size_t(p)] = reading.reach;
        shown.fighter_top[std::size_t(p)] = b.side(p).fighter.top();
    }
    // Only judgements made by now, and younger than kFlashMs: one at 1000 still flashes at 1499
    // but not at 1500.
    for (const training::Judgement& j : watch_.judgements())
        if (j.at <= now && now - j.at < kFlashMs) shown.flashes.push_back(j);
    shown.advantage = advantage_line(now);
    return shown;
}

std::string TrainingView::advantage_line(runtime::Ms now) const {
    // Walks the watch's list from its end and takes the first judgement at or before now. With
    // none, the empty string makes paint_advantage draw nothing.
    for (auto j = watch_.judgements().rbegin(); j != watch_.judgements().rend(); ++j)
        if (j->at <= now) return training::advantage_text(*j);
    return {};
}

runtime::Rect TrainingView::advantage_area() {
    // Over the fighters' heads, under the caption bands, above the blows' flashes.
    constexpr int kTop = 4530, kHeight = 260;
    return {kStageLeft, kTop, kStageRight - kStageLeft, kHeight};
}

void TrainingView::set_on(bool on, ScreenWindow& window, runtime::Ms now) {
    // Turning off keeps shown_ and repaints its areas, which paint leaves empty while off. Turning
    // on reads first, so the repaint covers what will show.
    if (on == on_) return;
    on_ = on;
    if (on_) shown_ = read(now);
    repaint_all(shown_, window);
}

void TrainingView::set_names(Names names, ScreenWindow& window, runtime::Ms now) {
    // The new wording changes only panel text; look repaints the panels that differ.
    names_ = names;
    if (on_) look(now, window);
}

void TrainingView::look(runtime::Ms now, ScreenWindow& window) {
    if (!on_) return;
    // The old snapshot must survive until the repaint, since its areas hold what must be erased.
    Shown next = read(now);
    repaint_changes(shown_, next, window);
    shown_ = std::move(next);
}

void TrainingView::repaint_all(const Shown& shown, ScreenWindow& window) const {
    for (PlayerNo p : kPlayers) {
        window.repaint_area(panel_area(p));
        window.repaint_area(reach_area(shown, p));
    }
    for (const training::Judgement& j : shown.flashes) window.repaint_area(flash_area(j));
    window.repaint_area(strip_area());
    window.repaint_area(advantage_area());
}

void TrainingView::repaint_changes(const Shown& before, const Shown& after,
                                   ScreenWindow& window) const {
    for (PlayerNo p : kPlayers) {
        std::size_t i = std::size_t(p);
        // Panels compare line by line through the defaulted ==.
        if (before.panels[i] != after.panels[i]) window.repaint_area(panel_area(p));
        const training::Reach &was = before.reach[i], &is = after.reach[i];
        // The line follows the fighter's top as well as the reach. Both the old and the new area
        // repaint, so the old line is erased where it was.
        if (was.from != is.from || was.to != is.to || was.opponent != is.opponent ||
            was.opponent_inside != is.opponent_inside ||
            before.fighter_top[i] != after.fighter_top[i]) {
            window.repaint_area(reach_area(before, p));
            window.repaint_area(reach_area(after, p));
        }
    }
    // Flashes match by time, attacker and place; result and damage are not compared.
    auto same_flash = [](const training::Judgement& a, const training::Judgement& b) {
        return a.at == b.at && a.attacker == b.attacker && a.x == b.x;
    };
    // The four-iterator equal also counts a change in the number of flashes.
    bool flashes_changed = !std::equal(before.flashes.begin(), before.flashes.end(),
                                       after.flashes.begin(), after.flashes.end(), same_flash);
    if (flashes_changed) {
        for (const training::Judgement& j : before.flashes) window.repaint_area(flash_area(j));
        for (const training::Judgement& j : after.flashes) window.repaint_area(flash_area(j));
    }
    // While on, now moves with the clock, so the strip repaints on nearly every look.
    if (before.now != after.now || before.watch_version != after.watch_version)
        window.repaint_area(strip_area());
    if (before.advantage != after.advantage) window.repaint_area(advantage_area());
}

runtime::Rect TrainingView::reach_area(const Shown& shown, PlayerNo player) const {
    const training::Reach& r = shown.reach[std::size_t(player)];
    // Spans from, to and the opponent's middle, padded 6 pixels all round. From 2000, to 1200 and
    // opponent 2600 cover 1200 to 2600.
    int left = std::min({r.from, r.to, r.opponent}), right = std::max({r.from, r.to, r.opponent});
    int y = shown.fighter_top[std::size_t(player)] + kReachLineDown[std::size_t(player)];
    constexpr int kAround = 6 * runtime::kTwipsPerPixel;
    return {left - kAround, y - kAround, right - left + 2 * kAround, 2 * kAround};
}

int TrainingView::flash_y(const training::Judgement& j) const {
    std::size_t i = std::size_t(j.attacker);
    // The burst sits 10 pixels above the attacker's reach line.
    return shown_.fighter_top[i] + kReachLineDown[i] - 10 * runtime::kTwipsPerPixel;
}

runtime::Rect TrainingView::flash_area(const training::Judgement& j) const {
    // The burst, and the words above the fighter's picture.
    constexpr int kHalfWidth = 52 * runtime::kTwipsPerPixel;
    constexpr int kBurst = 14 * runtime::kTwipsPerPixel;
    constexpr int kWords = 20 * runtime::kTwipsPerPixel;
    // From 20 pixels above the attacker's top down to 14 pixels under the burst's centre, which
    // covers its 12-pixel points. It is 104 pixels wide, centred on the blow.
    int top = shown_.fighter_top[std::size_t(j.attacker)] - kWords;
    return {j.x - kHalfWidth, top, 2 * kHalfWidth, flash_y(j) + kBurst - top};
}

void TrainingView::paint(QPainter& painter) const {
    if (!on_) return;
    // save and restore keep the pens, fonts and hints set below from reaching later painting.
    painter.save();
    for (PlayerNo p : kPlayers) {
        if (touches(painter, panel_area(p))) paint_panel(painter, p);
        if (touches(painter, reach_area(shown_, p))) paint_reach(painter, p);
    }
    if (touches(painter, strip_area())) paint_strip(painter);
    if (touches(painter, advantage_area())) paint_advantage(painter);
    for (const training::Judgement& j : shown_.flashes)
        if (touches(painter, flash_area(j))) paint_flash(painter, j);
    painter.restore();
}

void TrainingView::paint_panel(QPainter& painter, PlayerNo player) const {
    const Panel& panel = shown_.panels[std::size_t(player)];
    QRect area = pixel_rect(panel_area(player));
    const int line = to_pixels(kLineHeight);
    // Player 2's text is right-aligned, against the screen's right side.
    Qt::Alignment side = player == PlayerNo::One ? Qt::AlignLeft : Qt::AlignRight;
    const std::array<const std::string*, kPanelLines> lines = {
        &panel.fighter, &panel.frame, &panel.timer, &panel.countdown, &panel.reach};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        bool heading = k == 0, countdown = k == 3;
        painter.setPen(heading ? player_colour(player) : kNavy);
        QRectF row(area.left(), area.top() + int(k) * line, area.width(), line);
        write(painter, row, side | Qt::AlignVCenter, *lines[k],
              heading || countdown ? bold_font_ : text_font_);
    }
}

void TrainingView::paint_advantage(QPainter& painter) const {
    if (shown_.advantage.empty()) return;
    painter.setPen(kNavy);
    write(painter, QRectF(pixel_rect(advantage_area())), Qt::AlignHCenter | Qt::AlignVCenter,
          shown_.advantage, bold_font_);
}

void TrainingView::paint_reach(QPainter& painter, PlayerNo player) const {
    const training::Reach& r = shown_.reach[std::size_t(player)];
    double y = shown_.fighter_top[std::size_t(player)] + kReachLineDown[std::size_t(player)];
    // Player's colour while the opponent is in reach, dark grey otherwise.
    QColor colour = r.opponent_inside ? player_colour(player) : QColor(60, 60, 60);
    const double tick = 4 * runtime::kTwipsPerPixel;
    // The reach, an upright stroke where it ends and another at the opponent's middle, the
    // point that must lie within it; an opponent ahead beyond it is that far out of reach.
    // Each stroke has a pale edge, so that it shows over the fighters as over the sky.
    bool ahead = (r.to > r.from) == (r.opponent > r.from);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The wide white pass comes first, so the thin coloured pass lies on it.
    for (bool edge : {true, false}) {
        QPen pen(edge ? QColor(Qt::white) : colour, edge ? 3.0 : 1.2);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(scene_point(r.from, y), scene_point(r.to, y));
        painter.drawLine(scene_point(r.to, y - tick), scene_point(r.to, y + tick));
        painter.drawLine(scene_point(r.opponent, y - tick), scene_point(r.opponent, y + tick));
        // The dotted gap is drawn on the coloured pass only.
        if (!r.opponent_inside && ahead && !edge) {
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.drawLine(scene_point(r.to, y), scene_point(r.opponent, y));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TrainingView::paint_flash(QPainter& painter, const training::Judgement& j) const {
    QPointF centre = scene_point(j.x, flash_y(j));
    QColor colour = result_colour(j.result);
    // A burst of eight points where the blow was judged.
    QPolygonF burst;
    // Sixteen points, π/8 apart, alternate between radii 12 and 5, so the even k give eight tips.
    for (int k = 0; k < 16; ++k) {
        double angle = k * M_PI / 8, radius = k % 2 == 0 ? 12.0 : 5.0;
        burst << centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(QColor(255, 235, 60));  // opaque: Qt fills a translucent shape on threads
    painter.drawPolygon(burst);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The judgement above the fighters' heads, on a pale label: the result, and what it cost.
    double above = shown_.fighter_top[std::size_t(j.attacker)] / double(runtime::kTwipsPerPixel);
    std::string text = training::result_name(j.result);
    // A miss shows the result name alone; a hit or block adds the damage.
    if (j.result != Result::Miss) text.append(" ").append(std::to_string(j.damage));
    const QStaticText& words = laid_out(text, bold_font_);
    QSizeF size = words.size();
    // Padded 3 pixels on each side; its bottom lies 1 pixel above the fighter's top.
    QRectF label(centre.x() - size.width() / 2 - 3, above - size.height() - 3, size.width() + 6,
                 size.height() + 2);
    painter.fillRect(label, QColor(255, 255, 255, 200));
    painter.setPen(colour);
    write(painter, label, Qt::AlignCenter, text, bold_font_);
}

void TrainingView::paint_strip(QPainter& painter) const {
    const QRect area = pixel_rect(strip_area());
    const runtime::Ms now = shown_.now;
    // The timeline runs from past the P1/P2 label column to 6 pixels short of the strip's right
    // edge.
    const double left = area.left() + kLabelColumn, right = area.right() - kTimelineEndGap;
    // now sits at right, and kHistoryMs back sits at left. With 1000 pixels and 3000 ms, a moment
    // 1500 ms ago lies 500 pixels left of right.
    const double per_ms = (right - left) / double(training::Watch::kHistoryMs);
    auto x_of = [&](runtime::Ms t) { return right - double(now - t) * per_ms; };

    // A frame, the sky showing through: a large translucent fill would cost more than all the
    // rest of the strip.
    painter.setPen(QColor(0, 0, 0x80, 110));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.save();
    // Clips marks to the timeline plus 4 pixels. IntersectClip keeps the repaint's own clip.
    painter.setClipRect(QRectF(left - 4, area.top(), right - left + 8, area.height()),
                        Qt::IntersectClip);

    // What each fighter did, and its judged blows.
    for (PlayerNo p : kPlayers) {
        double top = area.top() + kActionsRowTop[std::size_t(p)];
        for (const training::Stretch& s : watch_.stretches(p)) {
            // Starts are clamped to the left end, and a stretch with no end runs to now. Stretches
            // wholly older than the window are skipped.
            double from = std::max(x_of(s.from), left), to = x_of(s.to.value_or(now));
            if (to < left) continue;
            // At least 1 pixel wide, so a short stretch still shows.
            QRectF bar(from, top, std::max(to - from, 1.0), kActionsRowHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(activity_colour(s.activity));
            painter.drawRect(bar);
            const std::string name = training::activity_name(s.activity);
            // The name is written only where it fits with 4 pixels to spare.
            if (laid_out(name, small_font_).size().width() + 4 <= bar.width()) {
                painter.setPen(Qt::white);
                write(painter, bar.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name,
                      small_font_);
            }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const training::Judgement& j : watch_.judgements()) {
        // Judgements after the shown moment are left out.
        if (j.at > now) continue;
        double x = x_of(j.at),
               y = area.top() + kActionsRowTop[std::size_t(j.attacker)] + kActionsRowHeight / 2.0;
        QPolygonF diamond(
            {QPointF(x, y - 5), QPointF(x + 5, y), QPointF(x, y + 5), QPointF(x - 5, y)});
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(result_colour(j.result));
        painter.drawPolygon(diamond);
    }

    // The keys as they reached the game: walks as arrows, blows and guards as letters, a held
    // key's repeats as dots.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const training::Press& press : watch_.presses()) {
        if (press.at > now) continue;
        const double x = x_of(press.at);
        const double middle =
            area.top() + kKeysRowTop[std::size_t(press.player)] + kKeysRowHeight / 2.0;
        QColor colour = player_colour(press.player);
        // A repeat is a 2 by 2 dot on the row's middle; it draws no arrow or letter.
        if (press.repeat) {
            painter.fillRect(QRect(int(x) - 1, int(middle) - 1, 2, 2), colour);
            continue;
        }
        switch (press.action) {
            case movement::Action::WalkLeft:
            case movement::Action::WalkRight: {
                // way turns the arrow's tip left or right of x.
                double way = press.action == movement::Action::WalkLeft ? -1 : 1;
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawPolygon(
                    QPolygonF({QPointF(x + 4 * way, middle), QPointF(x - 3 * way, middle - 4),
                               QPointF(x - 3 * way, middle + 4)}));
                break;
            }
            default: {
                // Every action other than a walk, punch or kick shows as "B".
                const char* letter = press.action == movement::Action::Punch  ? "P"
                                     : press.action == movement::Action::Kick ? "K"
                                                                              : "B";
                painter.setPen(colour);
                write(painter, QRectF(x - 6, middle - 7, 12, 14), Qt::AlignCenter, letter,
                      letters_font_);
                break;
            }
        }
    }
    // Dropping the clip here lets the labels and axis reach outside the timeline.
    painter.restore();

    // Who is who, and the time axis: a stroke at every second back, and the game's clock.
    for (PlayerNo p : kPlayers) {
        std::size_t i = std::size_t(p);
        // The label spans both of the player's rows: P1 from 3 to 28, P2 from 32 to 57.
        int top = area.top() + std::min(kKeysRowTop[i], kActionsRowTop[i]);
        QRectF label(area.left() + 2, top, kLabelColumn - 4, kKeysRowHeight + kActionsRowHeight);
        painter.setPen(player_colour(p));
        write(painter, label, Qt::AlignCenter, p == PlayerNo::One ? "P1" : "P2", letters_font_);
    }
    painter.setPen(kNavy);
    const double axis = area.top() + kAxisTop;
    painter.drawLine(QPointF(left, axis), QPointF(right, axis));
    // Strokes mark 0 to 3 seconds back; the stroke at now gets no label, since the clock text
    // stands there.
    for (int back = 0; back <= 3; ++back) {
        double x = right - back * 1000 * per_ms;
        painter.drawLine(QPointF(x, axis), QPointF(x, axis + 3));
        if (back == 0) continue;
        std::string text = "-";  // appended: GCC 12 at -O3 warns (-Wrestrict) of "-" + a string
        text.append(std::to_string(back)).append(" s");
        // The "-3 s" label starts at its stroke, while the others are centred on theirs.
        QRectF place = back == 3 ? QRectF(x, axis + 3, 40, 13) : QRectF(x - 20, axis + 3, 40, 13);
        write(painter, place, (back == 3 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop, text,
              small_font_);
    }
    // The game's clock, right-aligned at the timeline's right end under the axis.
    write(painter, QRectF(right - 120, axis + 3, 120, 13), Qt::AlignRight | Qt::AlignTop,
          clock_text(now), small_font_);
}

}  // namespace frontend
