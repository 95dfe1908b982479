#include "frontend/qt/training_keys.h"

#include <algorithm>
#include <utility>

#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"

namespace frontend {

namespace {

// The band under the clock's caption, above the blows' flashes on the fighters' heads.
constexpr int kCaptionTop = 4200, kCaptionHeight = 330;
constexpr int kCaptionTextSize = 200;  // twips, the height of the letters

std::string seconds(runtime::Ms ms) {
    std::string tenths = std::to_string((ms + 50) / 100);
    if (tenths.size() < 2) tenths.insert(0, "0");
    return tenths.substr(0, tenths.size() - 1) + "." + tenths.back() + " s";
}

}  // namespace

TrainingKeys::TrainingKeys(session::Session& session, GameClock& clock)
    : session_(session), clock_(clock), dummy_(session.program()) {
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
    std::string doing = dummy_.caption();
    if (doing.empty()) return news_;
    if (news_.empty()) return doing;
    return doing + " \u00b7 " + news_;
}

void TrainingKeys::save() {
    pacer_->deliver([this] {
        slot_.save(session_);
        tell("State saved");
    });
}

void TrainingKeys::restore() {
    pacer_->deliver([this] {
        if (dummy_.state() == training::Dummy::State::Recording)
            dummy_.stop_recording(session_.now());
        if (!back_to_saved()) return;
        if (dummy_.state() == training::Dummy::State::Playing) start_playing(dummy_.looping());
        tell("State restored");
    });
}

void TrainingKeys::record() {
    pacer_->deliver([this] {
        if (dummy_.state() == training::Dummy::State::Recording) {
            dummy_.stop_recording(session_.now());
            tell("Recorded " + seconds(dummy_.recording().length) + " of player 2");
            return;
        }
        dummy_.stop();
        dummy_.record(session_.now());
        tell("");
    });
}

void TrainingKeys::play(bool loop) {
    pacer_->deliver([this, loop] {
        if (dummy_.state() == training::Dummy::State::Playing) {
            dummy_.stop();
            tell("Dummy stopped");
            return;
        }
        if (dummy_.state() == training::Dummy::State::Recording)
            dummy_.stop_recording(session_.now());
        if (dummy_.recording().empty()) {
            tell("Nothing recorded: F9 records player 2");
            return;
        }
        if (!back_to_saved()) return;
        start_playing(loop);
        tell("");
    });
}

bool TrainingKeys::back_to_saved() {
    if (slot_.empty()) {
        tell("No state saved: F7 saves one");
        return false;
    }
    if (before_going_back) before_going_back();
    slot_.restore(session_);
    clock_.go_to(session_.now());
    windows_->game_went_back();
    for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two})
        windows_->repaint_tags(p);
    windows_->repaint_captions();
    return true;
}

void TrainingKeys::start_playing(bool loop) {
    if (session_.computer().level(fighters::PlayerNo::Two) != computer::Level::Person) {
        session_.set_computer(fighters::PlayerNo::Two, computer::Level::Person);
        windows_->repaint_tags(fighters::PlayerNo::Two);
    }
    dummy_.play(session_.now(), loop);
}

void TrainingKeys::run_until(session::Session& session, runtime::Ms t) {
    const bool playing = dummy_.state() == training::Dummy::State::Playing;
    if (!dummy_.run_until(session, t)) {
        // A round of the loop is over: again from the kept fight. (The slot cannot be empty:
        // playing began with it.)
        if (back_to_saved()) start_playing(true);
        show_caption();
        return;
    }
    if (playing && dummy_.state() != training::Dummy::State::Playing) show_caption();
}

void TrainingKeys::tell(std::string news) {
    news_ = std::move(news);
    if (!news_.empty()) news_timer_.start(int(kNewsMs));
    show_caption();
}

void TrainingKeys::show_caption() {
    if (!windows_) return;
    ScreenWindow& battle = windows_->window_of(session_.program().battle);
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
    font.setPixelSize(std::max(1, to_pixels(kCaptionTextSize)));
    painter.setFont(font);
    painter.drawText(where, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(text));
    painter.restore();
}

}  // namespace frontend
