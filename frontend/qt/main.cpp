// The game: both screens in windows on the wall clock.
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assets/art.h"
#include "frontend/controls/bindings.h"
#include "frontend/online/address.h"
#include "frontend/online/enet_link.h"
#include "frontend/outside/command_line.h"
#include "frontend/outside/complaints.h"
#include "frontend/outside/escaped_text.h"
#include "frontend/outside/files.h"
#include "frontend/outside/runtime_dir.h"
#include "frontend/outside/switches.h"
#include "frontend/qt/clock.h"
#include "frontend/qt/controls_dialog.h"
#include "frontend/qt/controls_store.h"
#include "frontend/qt/display_check.h"
#include "frontend/qt/end_signals.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/online_dialog.h"
#include "frontend/qt/online_play.h"
#include "frontend/qt/pad_watch.h"
#include "frontend/qt/virtual_pad_feed.h"
#include "frontend/replay/replay.h"
#include "frontend/session/session.h"

namespace {

// Exit statuses: 0 played (or helped), 1 no window could open, 2 a wrong command line.
constexpr int kWrongCommandLine = 2;

// Opens the replay at `path` ("-" standard input) on `session`, which is fresh; what is wrong
// with it in one line ("fight.scn:12: ...").
std::variant<std::unique_ptr<replay::Replay>, std::string> open_replay(session::Session& session,
                                                                       const std::string& path) {
    std::string why;
    auto file =
        path == "-" ? outside::InputFile::standard_input() : outside::InputFile::open(path, &why);
    if (!file) return path + ": cannot read the replay: " + why;
    auto opened = replay::Replay::open(session, file->bytes(), path);
    if (file->error()) return path + ": cannot read the replay: " + *file->error();
    return opened;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line first: --help and --version need no display.
    const outside::Complaints complaints;
    auto request = outside::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!request) {
        complaints.say(request.why());
        return kWrongCommandLine;
    }
    if (request->help) {
        std::fputs(outside::help_text("brawlbo2").c_str(), stdout);
        return 0;
    }
    if (request->version) {
        std::puts("Brawlbo 2 " BRAWLBO2_VERSION);
        return 0;
    }
    if (!request->not_built.empty()) {
        complaints.say(request->not_built.front() + " is not in this build");
        return kWrongCommandLine;
    }
    // Online play's address is checked before anything opens.
    if (request->host && request->join_host) {
        complaints.say("--host or --join, not both");
        return kWrongCommandLine;
    }
    if (request->replay && (request->host || request->join_host)) {
        complaints.say("a replay is watched here alone: not with --host or --join");
        return kWrongCommandLine;
    }
    if (request->join_host && request->match) {
        complaints.say("--match with --join: the host chooses whether both sides play a match");
        return kWrongCommandLine;
    }
    std::optional<online::Address> join_address;
    if (request->join_host) {
        auto address = online::address_of(*request->join_host);
        if (!address) {
            complaints.say("--join: the address " + outside::quoted(*request->join_host) + " " +
                           address.why());
            return kWrongCommandLine;
        }
        join_address = *address;
        if (request->join_port) join_address->port = std::uint16_t(*request->join_port);
    }
    outside::Switches(complaints).name_strangers();
    // A replay is read whole before any window: a file that cannot be watched is said at once.
    // It plays as the scenario runner plays it, at the runner's repeat timing.
    std::optional<session::Session> session;
    std::unique_ptr<replay::Replay> watched;
    if (request->replay) {
        session.emplace();
        auto opened = open_replay(*session, *request->replay);
        if (auto* why = std::get_if<std::string>(&opened)) {
            std::fprintf(stderr, "%s\n", why->c_str());
            return kWrongCommandLine;
        }
        watched = std::move(std::get<std::unique_ptr<replay::Replay>>(opened));
    }
    if (auto problem = frontend::why_no_window()) {
        std::fprintf(stderr, "brawlbo2: cannot open a window: %s\n", problem->c_str());
        return 1;
    }
    // Two settings of Qt's for a game that mostly sleeps and repaints small areas, unless the
    // user chose otherwise: Qt's own event loop, which costs less per wake-up than GLib's;
    // and plain copies of the repainted areas to the X server, where the shared-memory way
    // makes Qt wait for the server before every paint.
    for (const char* setting : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(setting)) qputenv(setting, "1");
    outside::PrivateRuntimeDir runtime_dir;  // where the session has no XDG_RUNTIME_DIR
    std::optional<QApplication> application;
    {
        frontend::FatalMessagesEndQuietly guard("brawlbo2");
        application.emplace(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);  // the driver quits when either window closes
    // The desktop finds the game's menu entry, and so its icon and name, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRAWLBO2_APP_ID));

    // Online, both sides repeat held keys alike: at the game's own rate, not each desktop's.
    const bool online_wanted = request->host || join_address;
    if (!session)
        session.emplace(online_wanted ? session::RepeatTiming{}
                                      : frontend::desktop_repeat_timing());
    if (request->match && !watched) session->set_match_mode(true);
    frontend::WallClock::follow_stop_switch();
    frontend::WallClock clock;
    frontend::LiveDriver driver(*session, clock);
    if (watched) driver.watch(*watched);
    // The players' controls as they left them, if they ever changed them; F12 and the select
    // screen's link open the dialog that changes them.
    frontend::ControlsStore controls_store;
    driver.set_bindings(controls_store.load());
    // The controls card (F4) names each player's keys as they are bound now.
    driver.windows().controls_card().set_key_names(
        [&driver](fighters::PlayerNo player, movement::Action action) {
            for (const controls::ActionNames& names :
                 controls::binding_names(driver.bindings(), player))
                if (names.action == action) return names.key;
            return std::string();
        });
    std::unique_ptr<frontend::ControlsDialog> controls_dialog;
    driver.commands().open_controls = [&] {
        if (!controls_dialog)
            controls_dialog = std::make_unique<frontend::ControlsDialog>(driver, controls_store);
        controls_dialog->open_over(QApplication::activeWindow());
    };
    frontend::add_controls_link(driver.window_of(session->program().select),
                                [&] { driver.commands().run(frontend::Command::Controls); });
    // `kill` and Ctrl+C end the game as closing its window does: exit status 0, and a line on
    // stderr that names the signal and its sender.
    frontend::EndOnSignals end_on_signals([&driver] { driver.quit(); }, "brawlbo2");
    frontend::PadWatch pads(driver);
    std::unique_ptr<frontend::VirtualPadFeed> virtual_pads;  // BRAWLBO2_VIRTUAL_PADS only
    // The icon takes longer to draw than the whole battle screen, so the window opens first
    // and gets its icon right after its first frame; the pads come next. Where SDL cannot
    // start its game controllers, the game plays with the keyboard alone.
    driver.on_first_paint = [&] {
        QTimer::singleShot(0, [] { QApplication::setWindowIcon(assets::window_icon()); });
        QTimer::singleShot(0, [&] {
            auto fifo = outside::Switches(complaints).virtual_pads();
            if (auto problem = pads.start()) {
                if (fifo) complaints.say("no pads: " + *problem);
                return;
            }
            if (fifo)
                virtual_pads =
                    std::make_unique<frontend::VirtualPadFeed>(pads, session->program(), *fifo);
        });
    };
    // Online: the link opens (the host's port taken, the guest's hello on its way) before the
    // first window; what went wrong is said on one line and the game does not start.
    std::unique_ptr<frontend::OnlinePlay> online_play;
    if (online_wanted) {
        online::SyncOptions options;
        // Unless given, the delay follows the round trip measured in the first moments.
        options.input_delay = request->delay_ms.value_or(frontend::OnlineDialog::kDefaultDelayMs);
        options.delay_from_round_trip = !request->delay_ms;
        options.match = request->match;  // the host's; the guest learns it in the welcome
        auto made = request->host ? online::EnetLink::host(std::uint16_t(
                                        request->host_port.value_or(online::kDefaultPort)))
                                  : online::EnetLink::join(join_address->host, join_address->port);
        if (auto* why = std::get_if<std::string>(&made)) {
            complaints.say("online: " + *why);
            return 1;
        }
        online_play = std::make_unique<frontend::OnlinePlay>(
            driver, std::move(std::get<std::unique_ptr<online::EnetLink>>(made)),
            request->host ? online::Role::Host : online::Role::Guest, options);
        driver.set_online(online_play.get());
        if (request->host) online_play->open_router_port();
    }
    // Ctrl+O: the online dialog starts the game anew, online, and this one ends.
    std::unique_ptr<frontend::OnlineDialog> online_dialog;
    driver.commands().open_online = [&] {
        if (!online_dialog) {
            online_dialog = std::make_unique<frontend::OnlineDialog>();
            online_dialog->on_start = [&](const QStringList& args) {
                if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), args)) {
                    complaints.say("online: cannot start the game anew");
                    return;
                }
                driver.quit();
            };
        }
        online_dialog->show();
        online_dialog->raise();
        online_dialog->activateWindow();
    };
    driver.on_quit = [&] {
        if (online_play) online_play->leave();
        QCoreApplication::quit();
    };
    driver.start();
    driver.windows().show_keys_hint();
    return application->exec();
}
