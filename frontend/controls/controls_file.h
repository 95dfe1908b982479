// The players' controls as a file keeps them: one entry a binding, named by player and action,
// "player1/punch" for the key and "player1/punch_pad" for the pad button, with the key's name
// as scripts write it ("I", "Left", "186") and the button's ("west", "dpleft").
//
// A file from outside is read as far as it is sound. An entry that names nothing known, a key
// or button that is no key or button or cannot be bound, a key or button two entries name: each
// is left out and says why; every other entry is bound (swapped in, so that each key stays with
// one action), and the actions the file does not bind keep their defaults.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frontend/controls/bindings.h"

namespace controls {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every binding as an entry, in a fixed order: both players' actions, keys then buttons.
Entries entries_of(const Bindings& bindings);

struct Reading {
    Bindings bindings;
    std::vector<std::string> faults;  // one for each entry left out: "player1/punch: ..."
};
Reading read_entries(const Entries& entries);

// The one line that says what was left out of a file, or nothing when all was sound:
// "controls file 'PATH': player1/kick 'Q!' is no key (and 2 more); those keep their defaults".
std::string faults_line(const std::string& path, const std::vector<std::string>& faults);

}  // namespace controls
