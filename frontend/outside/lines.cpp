/*
 * Reads bounded lines two ways: read_line pulls characters from a stream buffer until a newline,
 * the end of input or the limit, while LineSplitter keeps an unfinished line between calls to feed
 * and skips any line that outgrows its limit.
 */
#include "frontend/outside/lines.h"

namespace outside {

LineEnd read_line(std::streambuf& in, std::string& line, std::size_t limit) {
    line.clear();
    using Traits = std::streambuf::traits_type;
    for (;;) {
        Traits::int_type c = in.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) return LineEnd::EndOfInput;
        if (Traits::to_char_type(c) == '\n') return LineEnd::Newline;
        line += Traits::to_char_type(c);
        // The peek lets a line of exactly `limit` bytes still end normally: with limit 3, "abc\n"
        // gives Newline and "abc", not TooLong.
        if (line.size() >= limit && !Traits::eq_int_type(in.sgetc(), Traits::to_int_type('\n')))
            return LineEnd::TooLong;
    }
}

void LineSplitter::feed(std::string_view bytes, const std::function<void(std::string_view)>& line,
                        const std::function<void()>& too_long) {
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (dropping_) {
            dropping_ = end == std::string_view::npos;
            continue;
        }
        // The waiting line is cleared and reported once, and while no '\n' has come yet, dropping_
        // makes later feeds skip the rest of that line.
        if (partial_.size() + piece.size() > limit_) {
            partial_.clear();
            dropping_ = end == std::string_view::npos;
            too_long();
            continue;
        }
        partial_ += piece;
        if (end == std::string_view::npos) break;
        line(partial_);
        partial_.clear();
    }
}

}  // namespace outside
