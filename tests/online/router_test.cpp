// What a host reads of the router's answer: the outside address to give a friend, or plainly
// that the port must be forwarded by hand, and why.
#include "frontend/online/router.h"

#include <gtest/gtest.h>

namespace online {
namespace {

TEST(Router, TheHostReadsTheOutsideAddressOrThatThePortMustBeForwardedByHand) {
    struct Case {
        RouterAnswer answer;
        const char* words;
    };
    const Case cases[] = {
        {{"203.0.113.5", true, ""},
         "The router opened UDP port 7817: give your friend 203.0.113.5"},
        {{"", true, ""},
         "The router opened UDP port 7817: give your friend this network's outside address"},
        {{"", false, "no router answered to UPnP"},
         "The router did not open UDP port 7817 (no router answered to UPnP): to play beyond "
         "this network, forward it to this machine by hand"},
        {{"203.0.113.5", false, "the router refused to open it (ConflictInMappingEntry)"},
         "The router did not open UDP port 7817 (the router refused to open it "
         "(ConflictInMappingEntry)): to play beyond this network, forward it to this machine by "
         "hand"},
    };
    for (const Case& c : cases) EXPECT_EQ(router_words(c.answer, 7817), c.words);
}

// A port never opened is never closed: closing asks nothing of the network.
TEST(Router, APortNotOpenedClosesQuietly) {
    RouterPort port;
    port.close();
    port.close();
}

}  // namespace
}  // namespace online
