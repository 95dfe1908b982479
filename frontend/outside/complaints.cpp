#include "frontend/outside/complaints.h"

#include <iostream>
#include <utility>

namespace outside {

Complaints::Complaints(std::string program, std::ostream* out)
    : program_(std::move(program)), out_(out ? out : &std::cerr) {}

void Complaints::say(std::string_view line) const {
    *out_ << program_ << ": " << line << '\n';
    out_->flush();
}

}  // namespace outside
