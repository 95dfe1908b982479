#include "frontend/qt/virtual_pad_feed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"

namespace frontend {

namespace {

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

VirtualPadFeed::VirtualPadFeed(PadWatch& watch, screens::Program& program, const std::string& fifo,
                               outside::Complaints complaints)
    : watch_(watch), complaints_(std::move(complaints)) {
    auto refuse = [&](const std::string& why) {
        complaints_.say("BRAWLBO2_VIRTUAL_PADS names " + outside::quoted_path(fifo) + ", " + why +
                        "; no virtual pads");
    };
    // Only a named pipe: a regular file or a device would read as always ready, and the
    // feed would never rest. Looked at before opening (opening a device may do something)
    // and after (what was opened is what was looked at).
    const std::string not_a_pipe = "which is no named pipe (make one with mkfifo)";
    struct stat status {};
    if (::stat(fifo.c_str(), &status) != 0) {
        refuse(std::string("which cannot be read: ") + std::strerror(errno));
        return;
    }
    if (!S_ISFIFO(status.st_mode)) {
        refuse(not_a_pipe);
        return;
    }
    // Opened for writing too, so that the pipe never reads as closed between two writers.
    fd_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        refuse(std::string("which cannot be read: ") + std::strerror(errno));
        return;
    }
    if (::fstat(fd_, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        refuse(not_a_pipe);
        return;
    }
    runtime::TextBox& box = program.battle.KeyDownText;
    box.on_key_down = [stamp_of = stamp_,
                       key_down = std::move(box.on_key_down)](const runtime::KeyEvent& k) {
        if (key_down) key_down(k);
        if (!*stamp_of) return;
        double now = wall_seconds();
        Stamp stamp = *std::exchange(*stamp_of, std::nullopt);
        std::printf("pad_press_to_key_down_us %lld %lld\n",
                    static_cast<long long>((now - stamp.pressed) * 1e6),
                    static_cast<long long>((now - stamp.read) * 1e6));
        std::fflush(stdout);
    };
    watch.wake_on(fd_, [this](int fd) { return read_commands(fd); });
}

VirtualPadFeed::~VirtualPadFeed() {
    if (fd_ < 0) return;
    watch_.forget(fd_);
    ::close(fd_);
}

bool VirtualPadFeed::read_commands(int fd) {
    std::array<char, 4096> buffer;
    // What is left past kMostPerWake wakes the watch again, after the windows and the signals
    // have had their turn.
    for (std::size_t read_now = 0; read_now < kMostPerWake;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        read_now += std::size_t(got);
        lines_.feed(
            std::string_view(buffer.data(), std::size_t(got)),
            [this](std::string_view line) { run(line); },
            [this] {
                if (std::exchange(said_too_long_, true)) return;
                complaints_.say("virtual pads: a line longer than " + std::to_string(kLongestLine) +
                                " bytes is dropped (and any other after it, without a word)");
            });
    }
    return true;
}

void VirtualPadFeed::run(std::string_view line) {
    if (auto at = line.find('@'); at != std::string_view::npos) {
        // bash writes EPOCHREALTIME's fraction after the locale's decimal sign.
        std::string stamp(line.substr(at + 1));
        std::replace(stamp.begin(), stamp.end(), ',', '.');
        auto pressed = outside::decimal_number(stamp, 0, 1e11);
        if (pressed)
            *stamp_ = Stamp{*pressed, wall_seconds()};
        else
            complaints_.say("virtual pads: the time after '@' " + pressed.why());
        line = line.substr(0, at);
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    if (std::string problem = pads_.run(line); !problem.empty())
        complaints_.say("virtual pads: " + problem);
    watch_.pump();
}

}  // namespace frontend
