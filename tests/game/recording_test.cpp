// The recording of live play: what the live game tells it becomes the lines that play the same
// game again, one `key` line where the runner's `key` does the same, a `keydown` and an `edit`
// where the real box typed elsewhere, and at the end the state, which the replay must meet.
#include "frontend/scenario/recording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
              "13 edit KeyDownText 0 0 \xc3\xa9 %23\n");
    EXPECT_NE(out.str().find("30 expect KeyDownText.EscapedText \xc3\xa9 %23ibt\n"),
              std::string::npos);
    expect_replays();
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
