// The recording of live play: what the live game tells it becomes the lines that play the same
// game again, one `key` line where the runner's `key` does the same, a `keydown` and an `edit`
// where the real box typed elsewhere, and at the end the state, which the replay must meet.
#include "frontend/scenario/recording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "frontend/outside/files.h"
#include "frontend/scenario/script.h"

namespace {

class RecordingTest : public testing::Test {
protected:
    // A key of the keyboard as the live game hands it on: the key-down, told; then the real
    // box's edit, if it makes one, told too.
    void key(runtime::KeyEvent key, std::optional<std::size_t> typed_at = std::nullopt) {
        auto& box = program.battle.KeyDownText;
        if (box.on_key_down) box.on_key_down(key);
        recording.key_down(box, key);
        if (!typed_at) return;
        std::string with = key.typed ? std::string(1, key.typed) : std::string();
        std::size_t count = key.code == runtime::key::Backspace ? 1 : 0;
        edit(*typed_at, count, with);
    }
    void edit(std::size_t at, std::size_t count, const std::string& with) {
        program.battle.KeyDownText.replace(at, count, with);
        recording.edit(program.battle.KeyDownText, at, count, with);
    }
    void run_to(runtime::Ms t) { computer.run_until(t); }
    // The lines written so far that are no `expect`.
    std::string inputs() const {
        std::istringstream in(out.str());
        std::string line, kept;
        while (std::getline(in, line))
            if (line.find(" expect ") == std::string::npos && line[0] != '#') kept += line + '\n';
        return kept;
    }
    void expect_replays() {
        std::istringstream script(out.str());
        std::ostringstream report;
        scenario::Outcome outcome = scenario::run_script(script, "r.scn", report);
        EXPECT_FALSE(outcome.malformed) << report.str();
        EXPECT_EQ(outcome.failed, 0) << report.str() << out.str();
        EXPECT_GT(outcome.passed, 200);
    }

    session::Session session;
    screens::Program& program = session.program();
    computer::Computer& computer = session.computer();
    std::ostringstream out;
    scenario::Recording recording{session, out};
};

runtime::KeyEvent letter(char upper, bool shift = false) {
    return {upper, shift, runtime::typed_character(upper, shift)};
}

TEST_F(RecordingTest, AKeyTypedWhereTheRunnerTypesIsOneKeyLine) {
    run_to(10);
    key(letter('K'), 0);
    key(letter('B', true), 1);
    key({runtime::key::Backspace, false, 0}, 1);  // the last character
    key({runtime::key::Left, false, 0});          // types nothing
    run_to(20);
    key({runtime::key::Backspace, false, 0}, 0);
    key({runtime::key::Backspace, false, 0});  // an empty box: nothing to take
    recording.finish();
    EXPECT_EQ(inputs(),
              "0 set ComputerSeed 1\n10 key K\n10 key Shift+B\n10 key Backspace\n10 key Left\n"
              "20 key Backspace\n20 key Backspace\n");
    expect_replays();
}

TEST_F(RecordingTest, AnEditElsewhereIsAKeydownAndTheEditAsTheBoxMadeIt) {
    run_to(10);
    edit(0, 0, "ab");     // a paste
    key(letter('I'), 1);  // the caret between a and b
    run_to(12);
    key(letter('T'));  // its character typed a millisecond later
    run_to(13);
    edit(3, 0, "t");                              // where `key` would type it, but later
    key({runtime::key::Backspace, false, 0}, 0);  // Backspace with the caret after "a"
    edit(0, 0, "\xc3\xa9 #");
    run_to(30);
    recording.finish();
    EXPECT_EQ(inputs(),
              "0 set ComputerSeed 1\n10 edit KeyDownText 0 0 ab\n10 keydown I\n"
              "10 edit KeyDownText 1 0 i\n12 keydown T\n13 edit KeyDownText 3 0 t\n"
              "13 keydown Backspace\n13 edit KeyDownText 0 1\n"
              "13 edit KeyDownText 0 0 %C3%A9 %23\n");
    EXPECT_NE(out.str().find("30 expect KeyDownText.EscapedText %C3%A9 %23ibt\n"),
              std::string::npos);
    expect_replays();
}

// Whatever the box holds (a pasted line break, a letter of two bytes), the recording writes it
// on its lines escaped, Backspace takes a whole letter as the real box does, and it replays.
TEST_F(RecordingTest, ATextNoLineCanHoldIsWrittenEscapedAndReplays) {
    run_to(10);
    edit(0, 0, "a\n5 click Command1\n\xc3\xa9");  // a paste that looks like lines
    auto& box = program.battle.KeyDownText;
    box.on_key_down({runtime::key::Backspace, false, 0});
    recording.key_down(box, {runtime::key::Backspace, false, 0});
    edit(box.text().size() - 2, 2, "");  // the real box takes the whole letter
    run_to(20);
    recording.finish();
    EXPECT_EQ(inputs(),
              "0 set ComputerSeed 1\n10 edit KeyDownText 0 0 a%0A5 click Command1%0A%C3%A9\n"
              "10 key Backspace\n");
    EXPECT_NE(out.str().find("\n20 expect KeyDownText.EscapedText a%0A5 click Command1%0A\n"),
              std::string::npos);
    expect_replays();
}

// Written to a file as the game goes: each input is in the file once it is told, before the
// game ends, so a game that dies leaves its play up to then; a file that fails is said once.
TEST(RecordingToAFile, EachInputIsInTheFileOnceItIsTold) {
    const std::string path = testing::TempDir() + "/recording-as-it-goes.scn";
    std::ostringstream said;
    auto file =
        outside::StreamingFile::open(path, "the recording", outside::Complaints("brawlbo2", &said));
    ASSERT_TRUE(file);
    session::Session session;
    screens::Program& program = session.program();
    scenario::Recording recording{session, file->stream()};
    auto in_file = [&path] {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(in_file().find("\n0 set ComputerSeed 1\n"), std::string::npos);
    session.run_until(40);
    recording.click(program.battle.Command3);
    EXPECT_TRUE(in_file().ends_with("\n40 click Command3\n")) << in_file();
    recording.press(*runtime::parse_key("K"));
    EXPECT_TRUE(in_file().ends_with("\n40 press K\n")) << in_file();
    recording.finish();
    file->close();
    EXPECT_NE(in_file().find("\n40 expect Screen BattleForm\n"), std::string::npos);
    EXPECT_EQ(said.str(), "");
    std::remove(path.c_str());

    auto full = outside::StreamingFile::open("/dev/full", "the recording",
                                             outside::Complaints("brawlbo2", &said));
    ASSERT_TRUE(full);
    scenario::Recording lost{session, full->stream()};
    lost.click(program.battle.Command3);
    lost.finish();
    full->close();
    EXPECT_EQ(said.str(),
              "brawlbo2: stopped writing the recording '/dev/full': No space left on device\n");
    EXPECT_EQ(full->error(), "No space left on device");
}

TEST_F(RecordingTest, EveryStateCheckAndTheComputersPlayReplay) {
    computer.set_seed(77);
    scenario::Recording late{session, out};  // the head with the seed
    computer.set_level(fighters::PlayerNo::Two, computer::Level::Hard);
    late.computer_level(fighters::PlayerNo::Two, computer::Level::Hard);
    for (runtime::Ms t = 500; t <= 20000; t += 500) {
        run_to(t);
        late.check_state();
    }
    late.finish();
    late.finish();  // once only
    std::istringstream script(out.str().substr(out.str().find("0 set ComputerSeed 77")));
    std::ostringstream report;
    scenario::Outcome outcome = scenario::run_script(script, "r.scn", report);
    EXPECT_EQ(outcome.failed, 0) << report.str();
    EXPECT_FALSE(outcome.malformed) << report.str();
}

}  // namespace
