// The game: both screens in windows on the wall clock.
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "assets/art.h"
#include "frontend/qt/clock.h"
#include "frontend/qt/display_check.h"
#include "frontend/qt/end_signals.h"
#include "frontend/qt/live_driver.h"
#include "frontend/qt/pad_watch.h"
#include "frontend/qt/virtual_pad_feed.h"
#include "frontend/session/session.h"

int main(int argc, char** argv) {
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
    std::optional<QApplication> application;
    {
        frontend::FatalMessagesEndQuietly guard("brawlbo2");
        application.emplace(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);  // the driver quits when either window closes
    // The desktop finds the game's menu entry, and so its icon and name, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRAWLBO2_APP_ID));

    session::Session session(frontend::desktop_repeat_timing());
    frontend::WallClock::follow_stop_switch();
    frontend::WallClock clock;
    frontend::LiveDriver driver(session, clock);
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
            QByteArray fifo = qgetenv("BRAWLBO2_VIRTUAL_PADS");
            if (auto problem = pads.start()) {
                if (!fifo.isEmpty())
                    std::fprintf(stderr, "brawlbo2: no pads: %s\n", problem->c_str());
                return;
            }
            if (!fifo.isEmpty())
                virtual_pads = std::make_unique<frontend::VirtualPadFeed>(pads, session.program(),
                                                                          fifo.toStdString());
        });
    };
    driver.start();
    driver.windows().show_keys_hint();
    return application->exec();
}
