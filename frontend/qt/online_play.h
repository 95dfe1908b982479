// Online play in the live game: this side's session kept in step with the other side's over
// ENet (frontend/online), in the game's own windows.
//
// While online, the other side sets the pace: a beat timer (running only while online) and a
// watch on ENet's socket wake the pacer, which runs the game through the online peer instead of
// its own clock. The keyboard's keys and the pads' buttons all play this side's own player (the
// host player 1, the guest player 2): either keyboard set works. What would change one side's
// game alone (a click, typing, pause, slow motion, the step, the computer players, match mode)
// is refused with a short message. The other side gone, the game goes on locally from where it
// stood. A desync writes this side's recording of the game to the user's data folder and says
// where.
//
// A corner over every window shows the input delay, the round trip and the rollbacks, and the
// messages.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "frontend/online/enet_link.h"
#include "frontend/online/peer.h"
#include "frontend/online/router.h"
#include "frontend/qt/front_end_keys.h"
#include "frontend/qt/screen_window.h"

namespace frontend {

class LiveDriver;

class OnlinePlay : public QObject, public ScreenWindow::Overlay {
public:
    // The session must be fresh (nothing played yet).
    OnlinePlay(LiveDriver& driver, std::unique_ptr<online::EnetLink> link, online::Role role,
               online::SyncOptions options);
    ~OnlinePlay() override;

    // Whether the game is paced by the other side (connecting or playing, not yet gone).
    bool paced() const { return !alone_; }
    fighters::PlayerNo own() const;

    // A key of the keyboard pressed or let go: a game key of either player's (under the
    // players' controls), Enter for the pads' Start and Escape for Back, played by this side's
    // own player. Whether the key was a game key.
    bool key(int code, pads::Edge edge);
    // Every held key let go (the window lost the keyboard).
    void keys_lost();
    // A pad's input, for this side's own player whoever's it was.
    void pad(pads::Action action, pads::Edge edge);
    // Whether a front-end command is refused online; says so if it is.
    bool refuses(Command command);

    // The corner's lines: "Online: player 1 (host), a match", "Delay 16 ms (by the round
    // trip)", "Round trip 12 ms", "Rollbacks 3 (deepest 16 ms)" and the last message; while a
    // guest is awaited, what the router said.
    std::string corner_text() const;
    const std::string& message() const { return message_; }
    // Where a desync's recording went, if one did.
    const std::optional<std::string>& desync_file() const { return desync_file_; }
    const online::Peer& peer() const { return peer_; }
    // The port the link listens on or sends from.
    std::uint16_t port() const { return link_->port(); }

    void paint(QPainter& painter) const override;
    // The corner's area, in twips.
    static runtime::Rect area();

    // Hosting: asks the router to open the port (UPnP) off the window's thread; the corner
    // then gives the outside address, or says the port must be forwarded by hand. The mapping
    // goes when the game leaves.
    void open_router_port();
    // What the router said, once it has; empty before (or when not asked).
    const std::string& router_line() const { return router_line_; }

    // Leaves: a goodbye to the other side, and the router's mapping removed.
    void leave();

private:
    void drive();
    void wake();
    void say(std::string message, bool lasting = false);
    void write_desync();
    void update_corner();

    LiveDriver& driver_;
    std::unique_ptr<online::EnetLink> link_;
    online::Peer peer_;
    QTimer beat_;
    std::unique_ptr<QSocketNotifier> arrivals_;
    std::int64_t wall_zero_;
    online::State told_ = online::State::Connecting;
    bool alone_ = false;
    std::int64_t alone_wall_ = 0;  // wall time the game went on alone
    runtime::Ms alone_from_ = 0;   // the game's moment then
    std::set<int> held_;           // keys pressed online and not yet let go
    std::string message_;
    std::int64_t message_until_ = 0;  // wall time; 0 for a lasting message
    std::optional<std::string> desync_file_;
    std::string shown_;  // the corner's text as last painted
    online::RouterPort router_;
    std::future<online::RouterAnswer> router_answer_;  // while the router is asked
    std::string router_line_;
};

}  // namespace frontend
