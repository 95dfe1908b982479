/*
 * Opens, reads and writes files named from outside with POSIX calls, and never blocks where the
 * caller did not ask it to. Files are opened with O_NONBLOCK, so a named pipe holds up neither the
 * open nor, for writing, later writes to a slow reader; wait_for's poll does the waiting where
 * waiting is wanted. InputFile and StreamingFile each wrap the descriptor in a std::streambuf
 * subclass that keeps the first error in words. write_whole_file writes one buffer through the
 * same write helpers. Writes to a pipe or socket go through write_without_sigpipe, so a reader
 * that went away shows up as EPIPE.
 */
#include "frontend/outside/files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "frontend/outside/escaped_text.h"

namespace outside {

namespace {

constexpr const char* kFolder = "it is a directory, not a file";
constexpr const char* kNoReader = "nothing reads the named pipe";

std::string error_text(int error) {
    return std::strerror(error);
}

// Waits up to `ms` (or for ever, -1) for `fd` to be ready for `events`; false when the time
// ran out.
bool wait_for(int fd, short events, int ms) {
    // A poll interrupted by a signal starts again with the whole ms.
    pollfd watched{fd, events, 0};
    for (;;) {
        int ready = ::poll(&watched, 1, ms);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return true;  // let the read or write that follows say what is wrong
    }
}

// A write to a pipe whose reader went away fails with EPIPE; the signal that comes with it is
// caught here, so that it does not end the program.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipe_signal, before, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // SIGPIPE is blocked only around the write. If it was not already pending, the one an EPIPE
    // write raises is taken off with a zero-timeout sigtimedwait before the old mask returns, so
    // it is never delivered. One that was pending beforehand is left alone.
    sigpending(&pending);
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    ssize_t written = ::write(fd, data, size);
    int error = errno;
    if (written < 0 && error == EPIPE && !was_pending) {
        timespec now{};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // errno is put back as the write left it, since sigtimedwait may change it, so the caller
    // still sees EPIPE.
    errno = error;
    return written;
}

// Only EINTR repeats the write. EAGAIN and every other error go back to the caller with errno set.
ssize_t write_some(int fd, bool pipe, const char* data, std::size_t size) {
    for (;;) {
        ssize_t written = pipe ? write_without_sigpipe(fd, data, size) : ::write(fd, data, size);
        if (written >= 0 || errno != EINTR) return written;
    }
}

bool is_pipe(int fd) {
    struct stat status {};
    // Sockets count as pipes, since a write to either can raise SIGPIPE.
    return ::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// Opens `path` for writing, emptied, without waiting for a reader; -1 with the reason in
// words.
int open_for_writing(const std::string& path, std::string* why) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        *why = kFolder;
        return -1;
    }
    // With O_NONBLOCK, a named pipe that nothing reads fails at once with ENXIO. The descriptor
    // stays non-blocking, so a later write that cannot go through gives EAGAIN rather than
    // waiting.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) *why = errno == ENXIO ? kNoReader : errno == EISDIR ? kFolder : error_text(errno);
    return fd;
}

}  // namespace

// ---- reading

class InputFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Buffer() override {
        if (owned_) ::close(fd_);
    }

    std::optional<std::string> error;

protected:
    int_type underflow() override {
        // Bytes still in the get area come first. Once an error is kept, no further read is tried.
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (error) return traits_type::eof();
        for (;;) {
            ssize_t got = ::read(fd_, area_.data(), area_.size());
            if (got > 0) {
                setg(area_.data(), area_.data(), area_.data() + got);
                return traits_type::to_int_type(area_[0]);
            }
            if (got == 0) return traits_type::eof();
            if (errno == EINTR) continue;
            // EAGAIN means a non-blocking descriptor has nothing yet, such as standard input,
            // which is used as it is; poll waits for it instead of spinning.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait_for(fd_, POLLIN, -1);
                continue;
            }
            // The error ends the input as end of file does; error() is how a reader tells the two
            // apart.
            error = errno == EISDIR ? kFolder : error_text(errno);
            return traits_type::eof();
        }
    }

private:
    int fd_;
    bool owned_;
    std::array<char, 1 << 16> area_;
};

InputFile::InputFile(int fd, bool owned) : buffer_(std::make_unique<Buffer>(fd, owned)) {}
InputFile::~InputFile() = default;

std::unique_ptr<InputFile> InputFile::open(const std::string& path, std::string* why,
                                           const std::function<void()>& waiting) {
    // Without O_NONBLOCK, opening a named pipe would wait for its writer before anything could
    // be said.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = error_text(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        *why = S_ISDIR(status.st_mode) ? kFolder : error_text(errno);
        ::close(fd);
        return nullptr;
    }
    if (S_ISFIFO(status.st_mode) && !wait_for(fd, POLLIN, 1000)) {
        if (waiting) waiting();
        wait_for(fd, POLLIN, -1);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<InputFile>(new InputFile(fd, true));
}

std::unique_ptr<InputFile> InputFile::standard_input() {
    return std::unique_ptr<InputFile>(new InputFile(STDIN_FILENO, false));
}

std::streambuf& InputFile::bytes() {
    return *buffer_;
}

const std::optional<std::string>& InputFile::error() const {
    return buffer_->error;
}

// ---- writing as the program goes

class StreamingFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool pipe, std::function<void(const std::string&)>& on_error)
        : fd_(fd), pipe_(pipe), on_error_(on_error) {
        // Writes land in the 16 KiB put area. take_area moves them to waiting_, and hand_on writes
        // from there whatever the descriptor takes at that moment.
        setp(area_.data(), area_.data() + area_.size());
    }
    ~Buffer() override { close(); }

    void flush() {
        take_area();
        hand_on();
    }

    void close() {
        if (fd_ < 0) return;
        flush();
        // Close waits only while bytes wait and no error is kept. It polls for POLLOUT with what
        // is left of kClosingPatienceMs, plus one so that no wait is ever zero.
        if (!waiting_.empty() && !error) {
            using Clock = std::chrono::steady_clock;
            auto deadline = Clock::now() + std::chrono::milliseconds(kClosingPatienceMs);
            while (!waiting_.empty() && !error && Clock::now() < deadline) {
                auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                wait_for(fd_, POLLOUT, int(left.count()) + 1);
                hand_on();
            }
            if (!waiting_.empty() && !error)
                fail("the reader of the pipe did not take the last " +
                     std::to_string(waiting_.size()) + " bytes");
        }
        if (::close(fd_) != 0 && !error) fail(error_text(errno));
        fd_ = -1;
    }

    bool closed() const { return fd_ < 0; }

    std::optional<std::string> error;

protected:
    int_type overflow(int_type c) override {
        take_area();
        // The byte that did not fit goes after the area's bytes, so their order is kept. From 64
        // KiB waiting, hand_on is tried without any flush.
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            waiting_ += traits_type::to_char_type(c);
        if (waiting_.size() >= kHandOnAt) hand_on();
        return traits_type::not_eof(c);
    }
    int sync() override {
        flush();
        return 0;  // an error is kept and said; the stream stays good, its writes dropped
    }

private:
    static constexpr std::size_t kHandOnAt = 1 << 16;

    void take_area() {
        waiting_.append(pbase(), std::size_t(pptr() - pbase()));
        setp(area_.data(), area_.data() + area_.size());
    }

    void hand_on() {
        // After an error or a close, what was written is thrown away, so nothing grows.
        if (fd_ < 0 || error) {
            waiting_.clear();
            return;
        }
        std::size_t done = 0;
        while (done < waiting_.size()) {
            ssize_t written =
                write_some(fd_, pipe_, waiting_.data() + done, waiting_.size() - done);
            if (written > 0) {
                done += std::size_t(written);
                continue;
            }
            // EAGAIN means the reader is slow: the rest stays in waiting_ for the next flush.
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            fail(written == 0 ? std::string("the file took nothing") : error_text(errno));
            return;
        }
        waiting_.erase(0, done);
        // More than kMostWaiting (8 MiB) left untaken is a failure, so waiting_ cannot grow
        // without end.
        if (waiting_.size() > kMostWaiting)
            fail("the reader of the pipe took nothing while " + std::to_string(waiting_.size()) +
                 " bytes waited");
    }

    void fail(std::string why) {
        // Every caller reaches fail only while no error is kept, so on_error runs at most once.
        waiting_.clear();
        waiting_.shrink_to_fit();
        error = std::move(why);
        if (on_error_) on_error_(*error);
    }

    int fd_;
    bool pipe_;
    // A reference to StreamingFile::on_error, so a handler set after open is the one that gets
    // called.
    std::function<void(const std::string&)>& on_error_;
    std::string waiting_;  // written, not yet taken by the file
    std::array<char, 1 << 14> area_;
};

// buffer_ gets a reference to on_error, and stream_ gets buffer_'s pointer. The order of these
// members in the header builds each one before it is used.
StreamingFile::StreamingFile(int fd, bool pipe)
    : buffer_(std::make_unique<Buffer>(fd, pipe, on_error)), stream_(buffer_.get()) {}

StreamingFile::~StreamingFile() {
    close();
}

std::unique_ptr<StreamingFile> StreamingFile::open(const std::string& path, std::string* why) {
    int fd = open_for_writing(path, why);
    if (fd < 0) return nullptr;
    return std::unique_ptr<StreamingFile>(new StreamingFile(fd, is_pipe(fd)));
}

std::unique_ptr<StreamingFile> StreamingFile::open(const std::string& path, std::string_view what,
                                                   const Complaints& complaints) {
    std::string why;
    auto file = open(path, &why);
    if (!file) {
        complaints.say("cannot write " + std::string(what) + " " + quoted_path(path) + ": " + why);
        return nullptr;
    }
    // The lambda holds its own copies of complaints, what and path, so the caller's may go away.
    file->on_error = [complaints, what = std::string(what), path](const std::string& error) {
        complaints.say("stopped writing " + what + " " + quoted_path(path) + ": " + error);
    };
    return file;
}

void StreamingFile::flush() {
    buffer_->flush();
}

void StreamingFile::close() {
    buffer_->close();
}

bool StreamingFile::closed() const {
    return buffer_->closed();
}

const std::optional<std::string>& StreamingFile::error() const {
    return buffer_->error;
}

// ---- whole files

std::optional<std::string> write_whole_file(const std::string& path, std::string_view bytes) {
    std::string why;
    int fd = open_for_writing(path, &why);
    if (fd < 0) return why;
    struct stat status {};
    // Only a regular file is removed after a failed write; a pipe or device named by the caller is
    // left in place.
    bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    bool pipe = is_pipe(fd);
    constexpr int kPatienceMs = 5000;  // for a pipe's reader to take the next bytes
    std::optional<std::string> error;
    while (!bytes.empty()) {
        ssize_t written = write_some(fd, pipe, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(std::size_t(written));
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // wait_for is true when the pipe can take more, or on a poll error that the next write
            // will report. If nothing is taken for 5 s, the message ends "took nothing for 5
            // seconds".
            if (wait_for(fd, POLLOUT, kPatienceMs)) continue;
            error = "the reader of the pipe took nothing for " +
                    std::to_string(kPatienceMs / 1000) + " seconds";
            break;
        } else {
            error = written == 0 ? std::string("the file took nothing") : error_text(errno);
            break;
        }
    }
    if (::close(fd) != 0 && !error) error = error_text(errno);
    if (error && regular) ::unlink(path.c_str());
    return error;
}

}  // namespace outside
