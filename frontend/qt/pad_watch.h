// The pads in the live game. SDL reads pads only when pumped, and pumping on a timer would
// wake the process for nothing; so the watch pumps only when there is something to read: a
// pad's device file has input, the system's list of input devices changed (a pad plugged in
// or out, then a few more times while the system sets the new device up), or a source the
// caller names is ready (SDL's virtual pads have no file). Untouched pads cost nothing.
//
// Every player input goes to the live driver's one entry for them, whichever window has the
// keyboard's focus: a pad belongs to no window, and a window that opens at a pad's press
// (the select screen's, at Back) may not get the focus, which the desktop gives for clicks
// and keys.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/pads/pads.h"
#include "frontend/qt/live_driver.h"

namespace frontend {

class PadWatch : public QObject {
public:
    // `input_devices` is where the system lists its input devices; tests name a folder of
    // their own.
    explicit PadWatch(LiveDriver& driver, QString input_devices = QStringLiteral("/dev/input"));
    ~PadWatch() override;
    PadWatch(const PadWatch&) = delete;
    PadWatch& operator=(const PadWatch&) = delete;

    // Starts SDL's pads and the watching, and takes the pads already plugged in. Where SDL
    // cannot start, says why; the game then plays with the keyboard alone, as before.
    std::optional<std::string> start();

    // Reads what is waiting on a source and says whether the source is still there.
    using Reader = std::function<bool(int fd)>;
    // Pumps the pads whenever `fd` has something to read, as a pad's device file does; by
    // default what is read is dropped. The caller keeps the file open while it is watched.
    void wake_on(int fd, Reader read = drain);
    // Watches `fd` no more (before its caller closes it).
    void forget(int fd) { drop_source(fd); }
    // Reads everything waiting on a non-blocking `fd` and drops it; false once the file has
    // gone (an unplugged device) or its last writer closed it.
    static bool drain(int fd);

    // Takes everything SDL has now, and watches the device files of the pads that drive a
    // player from then on.
    void pump();

    pads::Pads& pads() { return pads_; }
    std::uint64_t pump_count() const { return pumps_; }
    // The device files watched now.
    std::vector<std::string> watched_files() const;

private:
    struct Source {
        std::string file;  // empty for a source the caller named
        int fd;
        Reader read;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void add_source(std::string file, int fd, Reader read);
    void source_ready(int fd);
    void drop_source(int fd);
    void follow_files();
    void watch_device_list();
    void device_list_changed();
    void settle();

    LiveDriver& driver_;
    pads::Pads pads_;
    std::vector<Source> sources_;
    // Notifiers of dropped sources, kept until no news of theirs can be under way.
    std::vector<std::unique_ptr<QSocketNotifier>> dropped_;
    QString input_devices_;
    QFileSystemWatcher device_list_;
    QTimer settle_timer_;
    std::size_t settle_step_ = 0;
    std::uint64_t pumps_ = 0;
};

}  // namespace frontend
