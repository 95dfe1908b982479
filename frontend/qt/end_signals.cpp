#include "frontend/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace frontend {

namespace {

// The pipe's write end, for the handler; -1 while no EndOnSignals lives.
volatile sig_atomic_t g_write_end = -1;

// What the handler writes: the signal and the process that sent it (0 when the kernel or
// the terminal did). Smaller than a pipe's atomic write, so it arrives whole.
struct Sent {
    int number;
    pid_t sender;
};

void on_signal(int number, siginfo_t* info, void*) {
    int saved_errno = errno;  // the interrupted code may be about to read errno
    Sent sent{number, info && info->si_code <= 0 ? info->si_pid : 0};
    // Non-blocking: with the pipe full, an ending is already on its way.
    [[maybe_unused]] ssize_t written = ::write(g_write_end, &sent, sizeof sent);
    errno = saved_errno;
}

std::string signal_name(int number) {
    switch (number) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(number);
    }
}

}  // namespace

EndOnSignals::EndOnSignals(std::function<void()> end, std::string program)
    : end_(std::move(end)), program_(std::move(program)) {
    if (g_write_end != -1) throw std::logic_error("EndOnSignals: one at a time");
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("EndOnSignals: pipe: ") + std::strerror(errno));
    g_write_end = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { signalled(); });

    struct sigaction action = {};
    action.sa_sigaction = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags =
        SA_RESTART | SA_SIGINFO;  // a read or a poll of Qt's that the signal interrupts goes on
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
}

EndOnSignals::~EndOnSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    g_write_end = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

std::string EndOnSignals::ending_line(int number, pid_t sender) {
    std::string line = "ended by " + signal_name(number);
    if (sender > 0) line += " from process " + std::to_string(sender);
    return line;
}

void EndOnSignals::signalled() {
    std::optional<Sent> first;
    Sent sent{};
    while (::read(pipe_[0], &sent, sizeof sent) == sizeof sent)
        if (!first) first = sent;
    // The game ends with status 0, as closing its window; the line says who ended it.
    if (first && !program_.empty())
        std::fprintf(stderr, "%s: %s\n", program_.c_str(),
                     ending_line(first->number, first->sender).c_str());
    if (end_) end_();
}

}  // namespace frontend
