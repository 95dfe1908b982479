// Where a program says what is wrong with something from outside (a switch, a file, a line of
// a pipe): one line each, after the program's name, as "brawlbo2: ...". Standard error unless
// told otherwise (tests hand in a stream of their own).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace outside {

class Complaints {
public:
    explicit Complaints(std::string program = "brawlbo2", std::ostream* out = nullptr);

    // Writes "PROGRAM: LINE" and a line end, at once.
    void say(std::string_view line) const;
    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::ostream* out_;
};

}  // namespace outside
