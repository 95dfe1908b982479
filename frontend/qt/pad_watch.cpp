#include "frontend/qt/pad_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace frontend {

namespace {

// After a device came or went, the system takes a moment to set it up (or to say it is gone)
// before SDL hears of it: the pads are pumped again this long after the change, in ms. Where
// SDL has no news of devices from the system, it looks for them at most every 3 s; the last
// pump comes after that.
constexpr std::array<int, 4> kSettleSteps = {50, 250, 1000, 3500};

}  // namespace

PadWatch::PadWatch(LiveDriver& driver, QString input_devices)
    : driver_(driver), input_devices_(std::move(input_devices)) {
    pads_.on_input = [this](const pads::PlayerInput& input) { driver_.player_input(input); };
    pads_.on_pad = [this](fighters::PlayerNo player, bool connected) {
        driver_.player_pad(player, connected);
    };
    pads_.on_button = [this](std::optional<fighters::PlayerNo> player, pads::Button button,
                             pads::Edge edge) { return driver_.pad_button(player, button, edge); };
    // Each player's pad asks for what the players' controls bind its buttons to.
    auto follow_bindings = [this](const controls::Bindings& bindings) {
        for (fighters::PlayerNo player : controls::kPlayers)
            pads_.set_buttons(player, bindings.button_map(player));
    };
    follow_bindings(driver_.bindings());
    driver_.on_bindings = follow_bindings;
    settle_timer_.setSingleShot(true);
    connect(&settle_timer_, &QTimer::timeout, this, [this] { settle(); });
    connect(&device_list_, &QFileSystemWatcher::directoryChanged, this,
            [this] { device_list_changed(); });
}

PadWatch::~PadWatch() {
    driver_.on_bindings = nullptr;
    for (Source& s : sources_) {
        s.notifier.reset();
        if (!s.file.empty()) ::close(s.fd);
    }
}

std::optional<std::string> PadWatch::start() {
    if (pads_.started()) return std::nullopt;
    if (auto problem = pads_.start()) return problem;
    watch_device_list();
    pump();  // the pads plugged in already
    return std::nullopt;
}

void PadWatch::wake_on(int fd, Reader read) {
    add_source({}, fd, std::move(read));
}

bool PadWatch::drain(int fd) {
    // An input device hands out whole events only, so the buffer holds many.
    std::array<char, 4096> buffer;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void PadWatch::add_source(std::string file, int fd, Reader read) {
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, fd] { source_ready(fd); });
    sources_.push_back({std::move(file), fd, std::move(read), std::move(notifier)});
}

void PadWatch::source_ready(int fd) {
    dropped_.clear();  // a dropped notifier is disabled, so it is not the one that spoke now
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [fd](const Source& s) { return s.fd == fd; });
    if (it == sources_.end()) return;
    // First read, then pump: whatever comes in between wakes the watch again, so nothing is
    // left unread until the next input.
    if (!it->read(fd)) drop_source(fd);
    pump();
}

void PadWatch::drop_source(int fd) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [fd](const Source& s) { return s.fd == fd; });
    if (it == sources_.end()) return;
    // The notifier may be the one whose news is being handled; it goes once that is over.
    it->notifier->setEnabled(false);
    dropped_.push_back(std::move(it->notifier));
    if (!it->file.empty()) ::close(fd);
    sources_.erase(it);
}

void PadWatch::pump() {
    ++pumps_;
    pads_.pump();
    follow_files();
}

void PadWatch::follow_files() {
    std::vector<std::string> wanted = pads_.device_files();
    std::vector<int> gone;
    for (const Source& s : sources_)
        if (!s.file.empty() && std::find(wanted.begin(), wanted.end(), s.file) == wanted.end())
            gone.push_back(s.fd);
    for (int fd : gone) drop_source(fd);
    for (const std::string& file : wanted) {
        if (std::any_of(sources_.begin(), sources_.end(),
                        [&file](const Source& s) { return s.file == file; }))
            continue;
        // A file of our own beside SDL's: the system hands every reader each event.
        int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) add_source(file, fd, drain);
    }
}

std::vector<std::string> PadWatch::watched_files() const {
    std::vector<std::string> files;
    for (const Source& s : sources_)
        if (!s.file.empty()) files.push_back(s.file);
    return files;
}

void PadWatch::watch_device_list() {
    // Before the system's first input device the folder does not exist, and the folder above
    // tells when it comes.
    QString wanted =
        QFileInfo::exists(input_devices_) ? input_devices_ : QFileInfo(input_devices_).path();
    QStringList watched = device_list_.directories();
    if (watched == QStringList{wanted}) return;
    if (!watched.isEmpty()) device_list_.removePaths(watched);
    device_list_.addPath(wanted);
}

void PadWatch::device_list_changed() {
    watch_device_list();  // the list's folder may have come or gone
    pump();
    settle_step_ = 0;
    settle_timer_.start(kSettleSteps[0]);
}

void PadWatch::settle() {
    pump();
    if (++settle_step_ < kSettleSteps.size())
        settle_timer_.start(kSettleSteps[settle_step_] - kSettleSteps[settle_step_ - 1]);
}

}  // namespace frontend
