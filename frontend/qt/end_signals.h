// SIGTERM, SIGINT and SIGHUP (a `kill`, Ctrl+C in the terminal that started the game, the
// desktop logging out, that terminal closed) end the live game the way closing its window
// does, so the program leaves its event loop, finishes what it writes (a recording) and exits
// with status 0 instead of dying where it stands. A signal that was ignored when the game
// started stays ignored: `nohup brawlbo2` keeps playing when its terminal closes.
//
// A signal handler may do almost nothing safely, so it only writes the signal's number into
// a pipe; Qt watches the pipe's other end and runs the ending in the event loop, between
// two handlers of the game, like any other input.
#pragma once

#include <signal.h>

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace frontend {

class EndOnSignals : public QObject {
public:
    // From now on SIGTERM, SIGINT and SIGHUP call `end` from the event loop. One at a time.
    // With a `program` name, the ending says in one line on stderr which signal ended the
    // program and which process sent it ("brawlbo2: ended by SIGTERM from process 4242"): a
    // game that ends because another program asked never vanishes without a word.
    explicit EndOnSignals(std::function<void()> end, std::string program = {});
    // Puts back the handlers that were there before.
    ~EndOnSignals() override;
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
    // "ended by SIGTERM from process 4242"; without the process when the sender is unknown.
    static std::string ending_line(int number, pid_t sender);

private:
    void signalled();

    std::function<void()> end_;
    std::string program_;
    std::array<int, 2> pipe_ = {-1, -1};  // read end, write end
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace frontend
