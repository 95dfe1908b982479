// Files named from outside: nothing waits on a pipe unasked, every error is kept in words and
// said once, and what a full disk refuses grows nothing.
#include "frontend/outside/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under GoogleTest's temporary directory, created before it runs and
// removed with all it holds afterwards.
class Files : public testing::Test {
protected:
    void SetUp() override {
        // The process number in the name keeps two runs of the tests at once from sharing a
        // folder.
        dir = fs::path(testing::TempDir()) / ("outside-files-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    // ASSERT cannot be used in a function that returns a value, so a failed mkfifo is recorded and
    // the path still returned; the pipe is readable and writable by its owner alone.
    std::string fifo(const char* name) const {
        std::string p = path(name);
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    static std::string contents(const std::string& p) {
        std::ifstream in(p);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path dir;
};

TEST_F(Files, AStreamingFileHoldsEachLineOnceItIsFlushed) {
    std::string why;
    auto file = outside::StreamingFile::open(path("log"), &why);
    ASSERT_TRUE(file) << why;
    file->stream() << "0 key K\n";
    file->flush();
    // The flush alone must put the line in the file, before any close.
    EXPECT_EQ(contents(path("log")), "0 key K\n");  // there before the file is closed
    file->stream() << "5 key G\n";
    file->close();
    EXPECT_EQ(contents(path("log")), "0 key K\n5 key G\n");
    EXPECT_FALSE(file->error());
}

TEST_F(Files, WhatCannotBeWrittenIsRefusedAtOnceInWords) {
    struct Case {
        std::string path, why;
    };
    // A directory, a named pipe with no reader and a path through a missing folder: opening the
    // pipe to write would wait for a reader if nothing stopped it, which the two-second bound
    // below catches.
    const Case cases[] = {
        {dir.string(), "it is a directory, not a file"},
        {fifo("unread"), "nothing reads the named pipe"},
        {path("no/such/folder"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        std::string why;
        EXPECT_FALSE(outside::StreamingFile::open(c.path, &why)) << c.path;
        EXPECT_EQ(why, c.why);
        // write_whole_file returns the same words on failure, and no value on success.
        EXPECT_EQ(outside::write_whole_file(c.path, "picture"), c.why);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
    }
}

TEST_F(Files, AFullDiskIsSaidOnceAndWhatComesAfterIsDropped) {
    std::string why;
    // Opening /dev/full succeeds; only writing to it fails, with no space left.
    auto file = outside::StreamingFile::open("/dev/full", &why);
    ASSERT_TRUE(file) << why;
    int said = 0;
    file->on_error = [&said](const std::string&) { ++said; };
    // 100,000 lines of 12 bytes, 1.2 million bytes in all, fail to be written many times over, yet
    // on_error must be called once.
    for (int i = 0; i < 100'000; ++i) file->stream() << "12345 key K\n";
    file->flush();
    file->close();
    EXPECT_EQ(said, 1);
    ASSERT_TRUE(file->error());
    EXPECT_EQ(*file->error(), "No space left on device");
    EXPECT_EQ(outside::write_whole_file("/dev/full", "picture"), "No space left on device");
}

TEST_F(Files, AComplainingOpenSaysWhyInOneLine) {
    std::ostringstream err;
    outside::Complaints complaints("brawlbo2", &err);
    EXPECT_FALSE(outside::StreamingFile::open(dir.string(), "the recording", complaints));
    auto full = outside::StreamingFile::open("/dev/full", "the recording", complaints);
    ASSERT_TRUE(full);
    full->stream() << "0 key K\n";
    full->close();
    // The refusal at open is said as "cannot write", the failure after opening as "stopped
    // writing", each on its own line after the program's name.
    EXPECT_EQ(err.str(), "brawlbo2: cannot write the recording '" + dir.string() +
                             "': it is a directory, not a file\n"
                             "brawlbo2: stopped writing the recording '/dev/full': No space left "
                             "on device\n");
}

// A reader that goes away mid-game is an error of the file, not the end of the program.
TEST_F(Files, APipeWhoseReaderWentAwayIsAnErrorNotASignal) {
    std::string pipe = fifo("reader-goes");
    // Opening the read end without blocking returns at once, so the file's open for writing then
    // finds a reader.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string why;
    auto file = outside::StreamingFile::open(pipe, &why);
    ASSERT_TRUE(file) << why;
    file->stream() << "0 key K\n";
    file->flush();
    char got[16] = {};
    // 8 bytes: "0 key K\n".
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    ::close(reader);
    file->stream() << "5 key G\n";
    file->flush();  // without a handler, SIGPIPE would end the test here
    ASSERT_TRUE(file->error());
    EXPECT_EQ(*file->error(), "Broken pipe");
    sigset_t pending;
    // A SIGPIPE that was only blocked would still show as pending; none may be.
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// A reader that takes nothing holds the program up at no moment: the rest waits, up to a
// bound, and closing gives the reader a short while.
TEST_F(Files, APipeWhoseReaderTakesNothingNeverHoldsTheProgramUp) {
    std::string pipe = fifo("stalled");
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string why;
    auto file = outside::StreamingFile::open(pipe, &why);
    ASSERT_TRUE(file) << why;
    // 5,000 lines of 1,001 bytes each, about five megabytes, that the reader never takes: the
    // first flush must return within two seconds with no error, and the second batch then passes
    // the bound.
    const std::string line(1000, 'x');
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5'000; ++i) file->stream() << line << '\n';
    file->flush();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(file->error());
    for (int i = 0; i < 5'000; ++i) file->stream() << line << '\n';  // ten megabytes waiting
    file->flush();
    ASSERT_TRUE(file->error());
    EXPECT_NE(file->error()->find("the reader of the pipe took nothing"), std::string::npos);
    // Closing with the reader still stalled must end too.
    file->close();
    ::close(reader);
}

TEST_F(Files, AWholeFileIsWrittenOrNotLeftHalfWritten) {
    // "other" is two bytes shorter than "picture", so the second write must replace the file whole
    // and leave no tail of the first.
    EXPECT_EQ(outside::write_whole_file(path("shot.png"), "picture"), std::nullopt);
    EXPECT_EQ(contents(path("shot.png")), "picture");
    EXPECT_EQ(outside::write_whole_file(path("shot.png"), "other"), std::nullopt);
    EXPECT_EQ(contents(path("shot.png")), "other");
}

TEST_F(Files, AnInputFileRefusesAFolderAndSaysWhatFailedWhileReading) {
    std::string why;
    EXPECT_FALSE(outside::InputFile::open(dir.string(), &why));
    EXPECT_EQ(why, "it is a directory, not a file");
    EXPECT_FALSE(outside::InputFile::open(path("missing.scn"), &why));
    EXPECT_EQ(why, "No such file or directory");
    // Reading a process's memory from address 0 fails for everyone, root too.
    auto broken = outside::InputFile::open("/proc/self/mem", &why);
    ASSERT_TRUE(broken) << why;
    // A failed read shows as end of file, and error() keeps the system's words for it.
    EXPECT_EQ(broken->bytes().sgetc(), std::char_traits<char>::eof());
    ASSERT_TRUE(broken->error());
    EXPECT_EQ(*broken->error(), "Input/output error");
}

TEST_F(Files, APipeWithoutAWriterWaitsForOneAndSaysSo) {
    // The writer opens the pipe only after 1.5 seconds, so opening it to read must wait.
    std::string pipe = fifo("script");
    std::thread writer([pipe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::ofstream(pipe) << "0 dump\n";
    });
    int waited = 0;
    std::string why;
    // The third argument is called when the open has to wait for a writer; it must be called once,
    // however long the wait.
    auto file = outside::InputFile::open(pipe, &why, [&] { ++waited; });
    ASSERT_TRUE(file) << why;
    std::istream in(&file->bytes());
    std::string line;
    std::getline(in, line);
    writer.join();
    EXPECT_EQ(line, "0 dump");
    EXPECT_EQ(waited, 1);
}

}  // namespace
