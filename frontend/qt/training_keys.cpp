/*
 * Binds the training keys to the live game and draws their caption line. Each key handler passes
 * its training call to the pacer's deliver, and the outcome goes through apply. That path and the
 * pacer's run_until both can move the game back in time, follow it with the clock and windows, and
 * repaint the caption. The caption joins what training is doing with the last key's news, which a
 * single-shot timer clears. attach must come before any key, since the handlers dereference
 * pacer_.
 */
#include "frontend/qt/training_keys.h"

#include <algorithm>
#include <utility>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

namespace {

// The band under the clock's caption, above the training view's advantage line.
constexpr int kCaptionTop = 4200, kCaptionHeight = 330;
constexpr int kCaptionTextSize = 200;  // twips, the height of the letters

}  // namespace

TrainingKeys::TrainingKeys(session::Session& session, GameClock& clock)
    : session_(session), clock_(clock), training_(session.program()) {
    // Single shot, and apply restarts it on every news, so news from keys at 0 and 1500 ms clears
    // at 3500 ms.
    news_timer_.setSingleShot(true);
    QObject::connect(&news_timer_, &QTimer::timeout, &news_timer_, [this] {
        news_.clear();
        show_caption();
    });
}

void TrainingKeys::attach(Pacer& pacer, Windows& windows) {
    pacer_ = &pacer;
    windows_ = &windows;
    pacer.set_feed(this);
}

runtime::Rect TrainingKeys::caption_area() const {
    int width = client_size(session_.program().battle.design()).width() * runtime::kTwipsPerPixel;
    return {0, kCaptionTop, width, kCaptionHeight};
}

std::string TrainingKeys::caption() const {
    // Either part alone shows by itself; both empty gives an empty caption, which paint skips.
    std::string doing = training_.doing();
    if (doing.empty()) return news_;
    if (news_.empty()) return doing;
    return doing + " \u00b7 " + news_;
}

void TrainingKeys::save() {
    pacer_->deliver([this] { apply(training_.save(session_)); });
}

void TrainingKeys::restore() {
    pacer_->deliver([this] { apply(training_.restore(session_)); });
}

void TrainingKeys::record() {
    pacer_->deliver([this] { apply(training_.record(session_)); });
}

void TrainingKeys::play(bool loop) {
    pacer_->deliver([this, loop] { apply(training_.play(session_, loop)); });
}

// went_back comes first, so the clock and the windows follow the game before the caption repaints.
// Empty news clears the old news at once.
void TrainingKeys::apply(const training::Training::Outcome& outcome) {
    if (outcome.went_back) went_back();
    news_ = outcome.news;
    if (!news_.empty()) news_timer_.start(kNewsMs);
    show_caption();
}

void TrainingKeys::run_until(session::Session& session, runtime::Ms t) {
    // Compared afterwards, so the caption repaints only when what training is doing changed.
    const std::string before = training_.doing();
    if (training_.run_until(session, t)) went_back();
    if (training_.doing() != before) show_caption();
}

void TrainingKeys::went_back() {
    clock_.go_to(session_.now());
    windows_->game_went_back();
    for (fighters::PlayerNo p : fighters::kPlayers) windows_->repaint_tags(p);
    windows_->repaint_captions();
}

void TrainingKeys::show_caption() {
    // Before attach there is no window, so nothing is drawn.
    if (!windows_) return;
    ScreenWindow& battle = windows_->window_of(session_.program().battle);
    // drawn_ makes the overlay join the battle window only once.
    if (!drawn_) {
        drawn_ = true;
        battle.add_overlay(this);
    }
    battle.repaint_area(caption_area());
}

void TrainingKeys::paint(QPainter& painter) const {
    std::string text = caption();
    if (text.empty()) return;
    QRect where = pixel_rect(caption_area());
    if (!painter.clipBoundingRect().isEmpty() &&
        !painter.clipBoundingRect().intersects(QRectF(where)))
        return;
    painter.save();
    painter.setPen(QColor(0x00, 0x00, 0x80));  // navy, as the clock's caption
    QFont font = control_font();
    font.setBold(true);
    // max keeps the size positive when to_pixels rounds down to zero.
    font.setPixelSize(std::max(1, to_pixels(kCaptionTextSize)));
    painter.setFont(font);
    painter.drawText(where, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(text));
    painter.restore();
}

}  // namespace frontend
