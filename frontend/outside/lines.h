// Lines from outside, of bounded length: a file or a pipe that never ends a line (/dev/zero, a
// stuck writer) costs at most one line's worth of memory, and is said to be what it is.
#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace outside {

enum class LineEnd {
    Newline,     // a whole line, its '\n' read and not kept
    EndOfInput,  // the input ended: `line` holds what came after the last '\n', if anything
    TooLong,     // `limit` bytes came without a '\n': `line` holds them, the rest is unread
};

// Reads the next line of `in` into `line`, at most `limit` bytes of it.
LineEnd read_line(std::streambuf& in, std::string& line, std::size_t limit);

// Cuts bytes that come in pieces (reads of a pipe) into lines of at most `limit` bytes. The
// start of a line waits for its end; a line that grows past the limit is dropped up to its
// end, and said once.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t limit) : limit_(limit) {}

    // Calls `line` for every line the bytes end, and `too_long` for every line dropped.
    void feed(std::string_view bytes, const std::function<void(std::string_view)>& line,
              const std::function<void()>& too_long);
    // The bytes of a line still on its way.
    std::size_t waiting() const { return partial_.size(); }

private:
    std::size_t limit_;
    std::string partial_;
    bool dropping_ = false;  // inside a line past the limit, until its end
};

}  // namespace outside
