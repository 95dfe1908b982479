#include "frontend/qt/virtual_pad_feed.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace frontend {

namespace {

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

VirtualPadFeed::VirtualPadFeed(PadWatch& watch, screens::Program& program, const std::string& fifo)
    : watch_(watch) {
    // Opened for writing too, so that the pipe never reads as closed between two writers.
    fd_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        std::fprintf(stderr, "brawlbo2: cannot read the virtual pads' pipe %s\n", fifo.c_str());
        return;
    }
    runtime::TextBox& box = program.battle.KeyDownText;
    box.on_key_down = [this, key_down = std::move(box.on_key_down)](const runtime::KeyEvent& k) {
        if (key_down) key_down(k);
        if (!stamp_) return;
        double now = wall_seconds();
        Stamp stamp = *std::exchange(stamp_, std::nullopt);
        std::printf("pad_press_to_key_down_us %lld %lld\n",
                    static_cast<long long>((now - stamp.pressed) * 1e6),
                    static_cast<long long>((now - stamp.read) * 1e6));
        std::fflush(stdout);
    };
    watch.wake_on(fd_, [this](int fd) { return read_commands(fd); });
}

VirtualPadFeed::~VirtualPadFeed() {
    if (fd_ >= 0) ::close(fd_);
}

bool VirtualPadFeed::read_commands(int fd) {
    std::array<char, 4096> buffer;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        partial_.append(buffer.data(), std::size_t(got));
    }
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        run(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return true;
}

void VirtualPadFeed::run(std::string line) {
    if (auto at = line.find('@'); at != std::string::npos) {
        stamp_ = Stamp{std::strtod(line.c_str() + at + 1, nullptr), wall_seconds()};
        line.resize(at);
    }
    if (line.find_first_not_of(' ') == std::string::npos) return;
    if (std::string problem = pads_.run(line); !problem.empty())
        std::fprintf(stderr, "brawlbo2: virtual pads: %s\n", problem.c_str());
    watch_.pump();
}

}  // namespace frontend
