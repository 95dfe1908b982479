/*
 * Lets SIGCONT move WallClock on: follow_stop_switch stores what one stop counts for and installs
 * the handler, which adds that amount to a running total that stopped_for reads.
 */
#include "frontend/qt/clock.h"

#include <signal.h>

#include <atomic>

#include "frontend/outside/switches.h"

namespace frontend {

namespace {

std::atomic<runtime::Ms> g_stop_ms{0};     // what one SIGCONT counts for
std::atomic<runtime::Ms> g_stopped_ms{0};  // what the SIGCONTs so far count for
static_assert(std::atomic<runtime::Ms>::is_always_lock_free, "a signal handler adds to it");

// Only lock-free atomic loads and adds, which are fit for a signal handler.
void on_continue(int) {
    g_stopped_ms.fetch_add(g_stop_ms.load());
}

}  // namespace

void WallClock::follow_stop_switch() {
    auto stop_ms = outside::Switches().stop_counts_as_ms();
    if (!stop_ms) return;
    g_stop_ms = *stop_ms;
    struct sigaction action = {};
    action.sa_handler = on_continue;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by the handler resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &action, nullptr);
}

runtime::Ms WallClock::stopped_for() {
    return g_stopped_ms.load(std::memory_order_relaxed);
}

}  // namespace frontend
