// brawlbo2-online-play: one side of an online game without a window, played by seeded random
// hands on the wall clock over ENet. It tells what happens in lines on standard output:
//   online: hosting on port N          online: playing as player N
//   online: gone: WHY                  online: going on alone at MS ms
//   online: refused: WHY               online: done at MS ms, ...
//   online: desync at MS ms
// After the other side is gone it plays on alone for a second. It sleeps on the socket between
// moments, never spinning.
//
//   brawlbo2-online-play (--host [PORT] | --join ADDRESS[:PORT]) [--delay MS] [--seconds N]
//                        [--seed N]
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>
#include <variant>

#include "frontend/online/address.h"
#include "frontend/online/enet_link.h"
#include "frontend/online/random_hands.h"
#include "frontend/outside/complaints.h"

namespace {

std::int64_t wall_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int usage(const outside::Complaints& complain, std::string_view why) {
    complain.say(why);
    complain.say(
        "usage: brawlbo2-online-play (--host [PORT] | --join ADDRESS[:PORT]) [--delay MS] "
        "[--seconds N] [--seed N]");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const outside::Complaints complain("brawlbo2-online-play");
    std::optional<online::Role> role;
    online::Address address{"", online::kDefaultPort};
    online::SyncOptions options;
    std::int64_t seconds = 60, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc && argv[i + 1][0] != '-';
        if (arg == "--host") {
            role = online::Role::Host;
            if (has_value) {
                auto port = online::port_of(argv[++i]);
                if (!port) return usage(complain, "--host: " + port.why());
                address.port = *port;
            }
        } else if (arg == "--join" && has_value) {
            role = online::Role::Guest;
            auto given = online::address_of(argv[++i]);
            if (!given) return usage(complain, "--join: the address " + given.why());
            address = *given;
        } else if ((arg == "--delay" || arg == "--seconds" || arg == "--seed") && i + 1 < argc) {
            auto number = arg == "--delay"     ? online::delay_of(argv[++i])
                          : arg == "--seconds" ? outside::whole_number(argv[++i], 0, 86400)
                                               : outside::whole_number(argv[++i], 0);
            if (!number) return usage(complain, std::string(arg) + " " + number.why());
            (arg == "--delay"     ? options.input_delay
             : arg == "--seconds" ? seconds
                                  : seed) = *number;
        } else {
            return usage(complain, "what is \"" + std::string(arg).substr(0, 40) + "\"?");
        }
    }
    if (!role) return usage(complain, "--host or --join, please");

    auto made = *role == online::Role::Host ? online::EnetLink::host(address.port)
                                            : online::EnetLink::join(address.host, address.port);
    if (auto* why = std::get_if<std::string>(&made)) {
        complain.say(*why);
        return 1;
    }
    online::EnetLink& link = *std::get<std::unique_ptr<online::EnetLink>>(made);
    if (*role == online::Role::Host) std::printf("online: hosting on port %u\n", link.port());
    std::fflush(stdout);

    session::Session session;
    std::random_device entropy;
    const std::int64_t start = wall_ms();
    online::Peer peer(*role, session, options, entropy(), 0);
    online::RandomHands hands(std::uint64_t(seed) * 2 + (*role == online::Role::Host ? 1 : 2));
    online::State told = online::State::Connecting;
    bool told_desync = false;
    std::optional<std::int64_t> alone_since;
    runtime::Ms alone_from = 0;  // the game's moment then
    for (;;) {
        const std::int64_t now = wall_ms() - start;
        link.service(peer, now);
        if (peer.state() == online::State::Playing)
            hands.play(now, [&](pads::Action action, pads::Edge edge) {
                peer.sync().own_input(action, edge);
            });
        peer.run(now);
        link.service(peer, now);
        if (peer.state() != told) {
            told = peer.state();
            if (told == online::State::Playing)
                std::printf("online: playing as player %d\n", *role == online::Role::Host ? 1 : 2);
            else if (told == online::State::Refused)
                std::printf("online: refused: %s\n", peer.why().c_str());
            else if (told == online::State::Gone)
                std::printf("online: gone: %s\n", peer.why().c_str());
            std::fflush(stdout);
            if (told == online::State::Refused) return 3;
            if (told == online::State::Gone) {
                alone_since = now;
                alone_from = session.now();
            }
        }
        if (peer.sync().desync() && !told_desync) {
            told_desync = true;
            std::printf("online: desync at %lld ms\n", (long long)*peer.sync().desync());
            std::fflush(stdout);
        }
        // Alone, the game goes on on the wall clock, the other player standing.
        if (alone_since) {
            session.run_until(alone_from + (now - *alone_since));
            if (now - *alone_since >= 1000) {
                std::printf("online: going on alone at %lld ms\n", (long long)session.now());
                return 0;
            }
        }
        if (told == online::State::Playing && now >= seconds * 1000) {
            const online::SyncFigures& figures = peer.sync().figures();
            std::printf(
                "online: done at %lld ms, confirmed %lld, rollbacks %llu, deepest %lld ms, "
                "dropped %llu, %s\n",
                (long long)session.now(), (long long)peer.sync().confirmed_through(),
                (unsigned long long)figures.rollbacks, (long long)figures.deepest_rollback,
                (unsigned long long)peer.counts().dropped(),
                peer.sync().desync() ? "desync" : "in step");
            link.close(peer);
            return peer.sync().desync() ? 1 : 0;
        }
        // Sleep until something arrives or the next beat.
        pollfd watch{link.socket(), POLLIN, 0};
        poll(&watch, 1, 4);
    }
}
