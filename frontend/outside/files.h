// Files named from outside (a script to run, a recording to make, a picture to write) are
// opened so that the program never waits on them unasked and never loses a word of what went
// wrong:
//   - a folder is refused at once, with that said;
//   - a named pipe that a program writes into waits for its writer (said after a second, so a
//     forgotten pipe does not look like a hang); one that a program writes to is refused when
//     nothing reads it, and never waits for a slow reader;
//   - every error of reading or writing (a full disk, /dev/full, a file that takes no
//     writing) is kept in words, and what is written after a write error is dropped, so that
//     nothing waits and nothing grows.
// A pipe whose reader went away is a write error like any other, not the end of the program
// (no SIGPIPE reaches it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "frontend/outside/complaints.h"

namespace outside {

// A file read from its start to its end, through `bytes()`.
class InputFile {
public:
    // Opens `path`; nothing, and why in words ("it is a folder", "No such file or directory"),
    // when it cannot be read. A named pipe without a writer waits for one, and after a second
    // of waiting `waiting` is called, once.
    static std::unique_ptr<InputFile> open(const std::string& path, std::string* why,
                                           const std::function<void()>& waiting = {});
    // The program's standard input, read as a file is (and left open).
    static std::unique_ptr<InputFile> standard_input();
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::streambuf& bytes();
    // What went wrong while reading (the input then ends early), or nothing.
    const std::optional<std::string>& error() const;

private:
    class Buffer;
    InputFile(int fd, bool owned);
    std::unique_ptr<Buffer> buffer_;
};

// A file written as the program goes: what `stream()` is given goes to the file at each
// flush (and whenever a good amount is waiting). Opening, writing and closing never wait on a
// reader that takes nothing; the first error is kept, said once through `on_error`, and the
// file is written no more.
class StreamingFile {
public:
    // Opens `path` for writing, emptied; nothing, and why in words, when it cannot be written
    // ("nothing reads the named pipe", "it is a folder", "Permission denied").
    static std::unique_ptr<StreamingFile> open(const std::string& path, std::string* why);
    // Opens `path` for `what` ("the recording"): where it cannot be written, says so in one
    // line ("cannot write the recording 'PATH': WHY; ...") and gives nothing. A later write
    // error is said there once too.
    static std::unique_ptr<StreamingFile> open(const std::string& path, std::string_view what,
                                               const Complaints& complaints);
    ~StreamingFile();  // closes
    StreamingFile(const StreamingFile&) = delete;
    StreamingFile& operator=(const StreamingFile&) = delete;

    std::ostream& stream() { return stream_; }
    // Hands what was written so far to the file, as far as the file takes it now: a pipe whose
    // reader is slow keeps the rest for the next flush, up to kMostWaiting bytes.
    void flush();
    // Flushes and closes; a pipe's reader is given at most kClosingPatienceMs for the rest.
    void close();
    bool closed() const;

    // The first error, in words ("No space left on device"), or nothing while all is well.
    const std::optional<std::string>& error() const;
    // Called once, with the error, when the first one comes.
    std::function<void(const std::string&)> on_error;

    static constexpr std::size_t kMostWaiting = std::size_t(8) << 20;
    static constexpr int kClosingPatienceMs = 2000;

private:
    class Buffer;
    StreamingFile(int fd, bool pipe);
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
};

// Writes `bytes` to `path` whole, replacing what was there: an error in words, or nothing. A
// regular file that could not be written whole is removed rather than left half written.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace outside
