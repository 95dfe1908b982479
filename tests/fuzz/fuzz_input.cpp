// libFuzzer target: any bytes become a stream of key presses, clicks and pauses for the
// game (two bytes an input: the pause before it and what it is), played one millisecond at
// a time with every rule checked, and a quiet spell at the end after which the game must
// have settled. A broken rule aborts with its message; brawlbo2-random-play
// --from-fuzz-input FILE --write-scenario OUT.scn turns the input into a plain scenario.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "frontend/random_play/random_play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, std::min(size, reliability::kLongestFuzzInput));
    reliability::PlayResult result = reliability::play(reliability::events_from_bytes(bytes), {},
                                                       reliability::Bookkeeping::VerdictOnly);
    if (result.fault) {
        std::fprintf(stderr, "brawlbo2 fuzz: %s\n", result.fault->message().c_str());
        std::abort();
    }
    return 0;
}
