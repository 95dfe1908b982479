#include "frontend/outside/complaints.h"

#include <iostream>
#include <string>
#include <utility>

namespace outside {

Complaints::Complaints(std::string program, std::ostream* out)
    : program_(std::move(program)), out_(out ? out : &std::cerr) {}

void Complaints::say(std::string_view line) const {
    // One write for the whole line, so that it never comes apart from its end, nor mixes with
    // another's.
    std::string whole = program_ + ": ";
    whole += line;
    whole += '\n';
    out_->write(whole.data(), std::streamsize(whole.size()));
    out_->flush();
}

}  // namespace outside
