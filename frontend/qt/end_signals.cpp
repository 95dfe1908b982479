#include "frontend/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace frontend {

namespace {

// The pipe's write end, for the handler; -1 while no EndOnSignals lives.
volatile sig_atomic_t g_write_end = -1;

void on_signal(int number) {
    int saved_errno = errno;  // the interrupted code may be about to read errno
    unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: with the pipe full, an ending is already on its way.
    [[maybe_unused]] ssize_t written = ::write(g_write_end, &byte, 1);
    errno = saved_errno;
}

}  // namespace

EndOnSignals::EndOnSignals(std::function<void()> end) : end_(std::move(end)) {
    if (g_write_end != -1) throw std::logic_error("EndOnSignals: one at a time");
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("EndOnSignals: pipe: ") + std::strerror(errno));
    g_write_end = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { signalled(); });

    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or a poll of Qt's that the signal interrupts goes on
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

void EndOnSignals::signalled() {
    unsigned char drained[16];
    while (::read(pipe_[0], drained, sizeof drained) > 0) {
    }
    if (end_) end_();
}

}  // namespace frontend
