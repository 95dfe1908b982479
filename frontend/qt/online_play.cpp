#include "frontend/qt/online_play.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <Qt>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "frontend/controls/bindings.h"
#include "frontend/qt/fonts.h"
#include "frontend/qt/key_codes.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/pixels.h"
#include "movement/keyboard.h"

namespace frontend {

namespace {

constexpr std::int64_t kSayMs = 3000;  // a short message stays this long
constexpr int kVkReturn = 13, kVkEscape = 27;

// Both sides' games start alike: the computer players seeded alike (as a recording of the game
// starts): the seed is part of the game's state, which both sides compare.
constexpr std::int64_t kOnlineComputerSeed = 1;

session::Session& seeded_alike(session::Session& session) {
    session.set_computer_seed(kOnlineComputerSeed);
    // Each player picks on the select screen as with a pad (walk, kick, Start), so both
    // players' highlights show there.
    for (fighters::PlayerNo player : fighters::kPlayers) session.pad(player, true);
    return session;
}

std::uint32_t fresh_token() {
    std::random_device entropy;
    std::uint32_t token = 0;
    while (token == 0) token = entropy();
    return token;
}

}  // namespace

OnlinePlay::OnlinePlay(LiveDriver& driver, std::unique_ptr<online::EnetLink> link,
                       online::Role role, online::SyncOptions options)
    : driver_(driver),
      link_(std::move(link)),
      peer_(
          role, seeded_alike(driver.session()),
          [&] {
              options.own =
                  role == online::Role::Host ? fighters::PlayerNo::One : fighters::PlayerNo::Two;
              return options;
          }(),
          fresh_token(), 0),
      wall_zero_(driver.game_clock().wall_now()) {
    beat_.setTimerType(Qt::PreciseTimer);
    // The online beat: a wake as often as an inputs packet is due when nothing else wakes the
    // game (its timers, the pacer's paints, a key, a packet arriving all do).
    beat_.setInterval(int(online::kBeatMs));
    connect(&beat_, &QTimer::timeout, this, [this] { wake(); });
    arrivals_ = std::make_unique<QSocketNotifier>(link_->socket(), QSocketNotifier::Read);
    connect(arrivals_.get(), &QSocketNotifier::activated, this, [this] { wake(); });
    driver_.pacer().set_drive([this] { drive(); });
    driver_.commands().refuses = [this](Command command) { return refuses(command); };
    driver_.windows().draw_everywhere(this);
    peer_.sync().went_back = [this](online::Ms t) { driver_.windows().game_went_back_to(t); };
    beat_.start();
    if (role == online::Role::Host)
        say("Waiting for a guest on port " + std::to_string(link_->port()), true);
    else
        say("Joining...", true);
}

OnlinePlay::~OnlinePlay() {
    leave();
    driver_.pacer().set_drive({});
    driver_.commands().refuses = {};
}

fighters::PlayerNo OnlinePlay::own() const {
    return peer_.sync().options().own;
}

void OnlinePlay::open_router_port() {
    if (router_answer_.valid() || !router_line_.empty()) return;
    router_line_.clear();
    router_answer_ =
        std::async(std::launch::async, [this, port = link_->port()] { return router_.open(port); });
}

void OnlinePlay::leave() {
    if (router_answer_.valid()) router_answer_.wait();
    router_.close();
    if (alone_ || !link_) return;
    link_->close(peer_);
    alone_ = true;
    beat_.stop();
    arrivals_.reset();
}

void OnlinePlay::wake() {
    driver_.wake();
}

void OnlinePlay::drive() {
    const std::int64_t wall = driver_.game_clock().wall_now();
    if (alone_) {
        // The other side gone: the game goes on here on the wall clock, from where it stood.
        driver_.session().run_until(alone_from_ + (wall - alone_wall_));
        update_corner();
        return;
    }
    const std::int64_t now = wall - wall_zero_;
    link_->service(peer_, now);
    peer_.run(now);
    link_->service(peer_, now);
    if (peer_.state() != told_) {
        told_ = peer_.state();
        if (told_ == online::State::Playing) {
            say("Playing as player " + std::to_string(own() == fighters::PlayerNo::One ? 1 : 2));
        } else if (told_ == online::State::Refused || told_ == online::State::Gone) {
            std::string why = peer_.why();
            if (!why.empty() && why.back() == '.') why.pop_back();
            // The peer's reasons are whole sentences ("The other player left."); a refusal
            // says it is one. Alone, the other player stands until its key of the computer.
            const bool first_is_other = own() == fighters::PlayerNo::Two;
            say((told_ == online::State::Gone ? "" : "Refused: ") + why + "; playing on here (F" +
                    (first_is_other ? "1" : "2") + " gives the other player to the computer)",
                true);
            alone_ = true;
            alone_wall_ = wall;
            alone_from_ = driver_.session().now();
            beat_.stop();
            arrivals_.reset();
            // Alone, the game wakes on the beat of a display refresh.
            beat_.setInterval(int(driver_.pacer().refresh_ms()) + 1);
            beat_.start();
        }
    }
    if (peer_.sync().desync() && !desync_file_) write_desync();
    update_corner();
}

void OnlinePlay::write_desync() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/brawlbo2";
    const QString name = folder + "/desync-" +
                         QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") +
                         (own() == fighters::PlayerNo::One ? "-host" : "-guest") + ".scn";
    desync_file_ = name.toStdString();
    std::string trouble;
    if (!QDir().mkpath(folder)) {
        trouble = "cannot make the folder " + folder.toStdString();
    } else {
        std::ofstream out(*desync_file_, std::ios::binary);
        online::write_recording(out, peer_.sync().inputs(), driver_.session().now(),
                                peer_.sync().options().match);
        out.flush();
        if (!out) trouble = "cannot write " + *desync_file_;
    }
    const std::string at = std::to_string(*peer_.sync().desync());
    if (!trouble.empty()) {
        say("Out of step at " + at + " ms; " + trouble, true);
        std::fprintf(stderr, "brawlbo2: online: out of step at %s ms; %s\n", at.c_str(),
                     trouble.c_str());
    } else {
        say("Out of step at " + at + " ms; the game is in " + *desync_file_, true);
        std::fprintf(stderr, "brawlbo2: online: out of step at %s ms; the game is in %s\n",
                     at.c_str(), desync_file_->c_str());
    }
}

bool OnlinePlay::key(int code, pads::Edge edge) {
    std::optional<pads::Action> action;
    if (code == kVkReturn) action = pads::Action::Start;
    if (code == kVkEscape) action = pads::Action::Back;
    const controls::Bindings& bindings = driver_.bindings();
    if (auto slot = bindings.keys_are_default() ? std::nullopt : bindings.slot_of_key(code))
        action = pads::action_of(slot->action);
    else if (auto game = movement::game_key(code))
        action = pads::action_of(game->action);
    if (!action) return false;
    if (edge == pads::Edge::Press) {
        if (!held_.insert(code).second) return true;  // the keyboard's own repeat
    } else if (held_.erase(code) == 0) {
        return true;
    }
    pad(*action, edge);
    return true;
}

void OnlinePlay::keys_lost() {
    for (int code : std::set<int>(held_)) key(code, pads::Edge::Release);
}

void OnlinePlay::pad(pads::Action action, pads::Edge edge) {
    if (peer_.state() != online::State::Playing) return;
    // The input applies the input delay after the moment it is made: the game is brought to
    // that moment first (it may have last run most of a beat ago), and the input goes out at once.
    drive();
    if (peer_.state() != online::State::Playing) return;
    if (!peer_.sync().own_input(action, edge))
        say("Waiting for the other side");
    else
        driver_.wake();
}

bool OnlinePlay::refuses(Command command) {
    switch (command) {
        case Command::Pause:
        case Command::Slower:
        case Command::Step:
        case Command::StepTick:
            // The game's clock is the other side's too, and stays the wall clock once alone.
            say("Not in an online game");
            return true;
        case Command::Rematch:
        case Command::MatchToSelect:
            // The winner's banner's keys are the pads' Start and Back, for this side's player.
            if (alone_) return false;
            for (pads::Edge edge : {pads::Edge::Press, pads::Edge::Release})
                pad(command == Command::Rematch ? pads::Action::Start : pads::Action::Back, edge);
            return true;
        case Command::ComputerPlayer1:
        case Command::ComputerPlayer2:
        case Command::MatchMode:
        // Training's saved fight and dummy would change this side's game alone.
        case Command::SaveState:
        case Command::RestoreState:
        case Command::RecordDummy:
        case Command::PlayDummy:
        case Command::LoopDummy:
            if (alone_) return false;
            say("Not while online");
            return true;
        case Command::Online:
            say(alone_ ? "Start the game again to play online again" : "Already online");
            return true;
        default:
            return false;
    }
}

void OnlinePlay::say(std::string message, bool lasting) {
    message_ = std::move(message);
    message_until_ = lasting ? 0 : driver_.game_clock().wall_now() + kSayMs;
    update_corner();
}

std::string OnlinePlay::corner_text() const {
    std::string text = std::string("Online: player ") +
                       (own() == fighters::PlayerNo::One ? "1 (host)" : "2 (guest)");
    if (told_ == online::State::Playing && !alone_) {
        const online::SyncFigures& figures = peer_.sync().figures();
        const online::SyncOptions& options = peer_.sync().options();
        if (options.match) text += ", a match";
        text += "\nDelay " + std::to_string(options.input_delay) + " ms" +
                (options.delay_from_round_trip ? " (by the round trip)" : "") + "\nRound trip " +
                std::to_string(peer_.round_trip()) + " ms";
        text += "\nRollbacks " + std::to_string(figures.rollbacks) + " (deepest " +
                std::to_string(figures.deepest_rollback) + " ms)";
    }
    if (!message_.empty()) text += "\n" + message_;
    // The router's answer matters while a guest is awaited.
    if (told_ == online::State::Connecting && !router_line_.empty()) text += "\n" + router_line_;
    return text;
}

void OnlinePlay::update_corner() {
    if (router_answer_.valid() &&
        router_answer_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        router_line_ = online::router_words(router_answer_.get(), link_->port());
        std::fprintf(stderr, "brawlbo2: online: %s\n", router_line_.c_str());
    }
    if (message_until_ != 0 && driver_.game_clock().wall_now() >= message_until_) {
        message_.clear();
        message_until_ = 0;
    }
    std::string text = corner_text();
    if (text == shown_) return;  // nothing new to paint
    shown_ = std::move(text);
    driver_.windows().repaint_everywhere(area());
}

runtime::Rect OnlinePlay::area() {
    // The left edge below player 1's health bar: the stage's sky, clear of the score and the
    // buttons, and on the select screen the margin left of "Player 1:" above the portraits.
    return runtime::Rect{0, 1140, 2820, 2280};
}

void OnlinePlay::paint(QPainter& painter) const {
    QRect where = pixel_rect(area());
    if (!painter.clipBoundingRect().isEmpty() &&
        !painter.clipBoundingRect().intersects(QRectF(where)))
        return;
    painter.save();
    QFont font = control_font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QString text = QString::fromStdString(shown_);
    QRect box = painter.boundingRect(where.adjusted(4, 3, -4, -3),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    box = box.adjusted(-4, -3, 4, 3).intersected(where);
    painter.fillRect(box, QColor(255, 255, 240, 220));
    painter.setPen(QColor(0x00, 0x00, 0x80));  // navy, as the computer's tags
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box.adjusted(4, 3, -4, -3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     text);
    painter.restore();
}

}  // namespace frontend
