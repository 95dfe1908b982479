// The scenario runner's reports: failed expectations, malformed lines and exit codes.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "frontend/scenario/names.h"
#include "frontend/scenario/runner.h"
#include "frontend/scenario/script.h"
#include "tests/case_names.h"

namespace {

// Pairs a run's outcome tallies with everything the runner wrote, so one test can check both the
// counts and the exact report text.
struct ScriptRun {
    scenario::Outcome outcome;
    std::string output;
};

// Runs the script under the name t.scn, so each report line a test looks for begins with t.scn:
// and a line number. No file is opened; the report goes to a string that is returned with the
// outcome.
ScriptRun run(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    ScriptRun r;
    r.outcome = scenario::run_script(in, "t.scn", out);
    r.output = out.str();
    return r;
}

// Every expectation of the run held, and there were `count` of them.
void expect_all_held(const ScriptRun& r, int count) {
    // Only the first 2000 characters of the report go into a failure message, which keeps a long
    // dump or a huge quoted line from flooding the test log.
    EXPECT_FALSE(r.outcome.malformed) << r.output.substr(0, 2000);
    EXPECT_EQ(r.outcome.failed, 0) << r.output.substr(0, 2000);
    // The exact count also catches expect lines that never ran, which a check of failed alone
    // would let through.
    EXPECT_EQ(r.outcome.passed, count);
}

// One bad script line, and a piece of the reason the runner must give for it.
struct MalformedCase {
    const char* script;
    const char* reason;  // a part of the reported line
    // The default is 2 because the test puts one expect line before each script; a case whose
    // fault is on its own second line sets 3.
    int line = 2;
};

// Lets gtest print a failing case as its script text.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.script;
}

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, StopsTheFileWithItsLineAndAPlainReason) {
    // The script sits between an expect that holds at 0 and one at 9999, so a passed count of 1
    // shows the runner stopped the whole file at the bad line rather than skipping just that line.
    ScriptRun r = run(std::string("0 expect P1Stand -1\n") + GetParam().script +
                      "\n9999 expect P1Stand -1\n");
    EXPECT_TRUE(r.outcome.malformed);
    EXPECT_EQ(r.outcome.passed, 1);  // the line after the fault never ran
    // The trailing colon and space are part of the match, so 't.scn:2: ' cannot match inside
    // 't.scn:20: '.
    std::string where = "t.scn:" + std::to_string(GetParam().line) + ": ";
    EXPECT_NE(r.output.find(where), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().reason), std::string::npos) << r.output;
}

// The cases cover each verb's argument shape, each value kind's range, and time stamps and their
// order. For example, 40000 is past 32767, the top of P1Stand's range. Times of 10 digits and of
// 23 digits both get the same report, past 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Lines, Malformed,
    testing::Values(
        MalformedCase{"5 jump", "unknown verb 'jump'"},
        MalformedCase{"5 key F13", "unknown key 'F13'"},
        MalformedCase{"5 expect P3Stand -1", "unknown name 'P3Stand'"},
        MalformedCase{"5 expect Player9.Left 1", "unknown element or timer 'Player9'"},
        MalformedCase{"5 expect GroundBox.Caption x", "GroundBox has no 'Caption'"},
        MalformedCase{"5 set P1Stand yes", "takes a whole number"},
        MalformedCase{"5 set P1Stand 40000", "takes a whole number from -32768 to 32767"},
        MalformedCase{"5 set P1Character 5", "takes a whole number from 0 to 4"},
        MalformedCase{"5 set Computer2 4", "Computer2 takes a whole number from 0 to 3"},
        MalformedCase{"5 set Computer1 -1", "Computer1 takes a whole number from 0 to 3"},
        MalformedCase{"5 set ComputerSeed 1.5", "ComputerSeed takes a whole number"},
        MalformedCase{"5 set ComputerSeed 99999999999999999999",
                      "ComputerSeed takes a whole number"},
        MalformedCase{"5 set P1Kick.Enabled 1", "takes true or false"},
        MalformedCase{"5 set Player1.Picture ManImages(30)", "takes SHEET(INDEX) or none"},
        MalformedCase{"x key K", "not a time"}, MalformedCase{"-1 key K", "not a time"},
        MalformedCase{"+5 key K", "not a time"},
        MalformedCase{"2147483648 key K", "is past 2147483647"},
        MalformedCase{"9999999999999 key K", "is past 2147483647"},
        MalformedCase{"99999999999999999999999 key K", "is past 2147483647"},
        MalformedCase{"5 click", "click takes one element name"},
        MalformedCase{"5 keydown", "keydown takes one key name or code"},
        MalformedCase{"5 press Q W", "press takes one key name or code"},
        MalformedCase{"5 edit KeyDownText 0", "edit takes a text box"},
        MalformedCase{"5 edit Command1 0 0 x", "'Command1' is no text box"},
        MalformedCase{"5 edit KeyDownText -1 0 x", "not '-1'"},
        MalformedCase{"5 edit KeyDownText 0 0 a%2", "two hexadecimal digits"},
        MalformedCase{"5 set KeyDownText.EscapedText %g0", "two hexadecimal digits"},
        MalformedCase{"5 key K\n3 key K", "comes before the previous line's 5", 3},
        // an expectation of a value of the wrong kind can never hold: malformed
        MalformedCase{"5 expect P1HealthInt abc", "P1HealthInt takes a whole number"},
        MalformedCase{"5 expect P1HealthInt 99999", "from -32768 to 32767"},
        MalformedCase{"5 expect Player1.Visible yes", "takes true or false"},
        MalformedCase{"5 expect Player1.Picture Foo(3)", "takes SHEET(INDEX) or none"},
        MalformedCase{"5 expect ManImages(3).Picture ManImages(99)", "takes SHEET(INDEX) or none"},
        MalformedCase{"5 expect Screen Nowhere", "Screen is BattleForm, SelectForm"},
        MalformedCase{"5 expect Focus Player1", "Focus is a button or a text box"},
        MalformedCase{"5 expect Player1.Left 1.5", "Player1.Left takes a whole number"},
        MalformedCase{"5 expect P1Kick.Enabled 1", "takes true or false"},
        MalformedCase{"5 expect P1Kick.Interval -1", "from 0 to 65535"},
        MalformedCase{"5 expect Computer1 4", "from 0 to 3"},
        MalformedCase{"5 expect ComputerSeed 0x10", "ComputerSeed takes a whole number"},
        MalformedCase{"5 expect KeyDownText.EscapedText 100%", "two hexadecimal"}),
    NameEachCase());

// A value is compared as a value: the same number or text however it is spelt.
TEST(ScenarioRunner, ExpectComparesValuesNotSpellings) {
    // The second space after Text is kept as part of the value, so the box holds a space then a.
    // That is why both %20a and %20%61 match it, and why 05000 and ManImages(00) match as numbers.
    ScriptRun r =
        run("0 set KeyDownText.Text  a\n"
            "0 expect KeyDownText.EscapedText %20a\n"
            "0 expect KeyDownText.EscapedText %20%61\n"
            "0 expect KeyDownText.Text  a\n"
            "0 expect P1HealthInt 05000\n"
            "0 expect Player1.Picture ManImages(00)\n");
    // Only the five expect lines are tallied; the set line adds nothing to the count.
    expect_all_held(r, 5);
}

// Whatever a text holds, `dump` and a miss line write it on one line that says what it is:
// no text can make a line of its own.
TEST(ScenarioRunner, ATextThatALineCannotHoldIsWrittenEscaped) {
    // The text holds an escaped line break followed by words that look like a dump line, then an
    // escaped #, a two-byte letter and a trailing space. The test checks that none of it reaches
    // the report unescaped.
    ScriptRun r =
        run("0 set KeyDownText.EscapedText a%0AScreen SelectForm %23%C3%A9%20\n"
            "0 dump\n"
            "0 expect KeyDownText.Text b\n"
            "0 expect KeyDownText.EscapedText b%0D\n");
    EXPECT_FALSE(r.outcome.malformed) << r.output;
    // Both expects miss, and a miss is not malformed, so the run goes on to the end.
    EXPECT_EQ(r.outcome.failed, 2);
    std::istringstream lines(r.output);
    std::string line;
    std::vector<std::string> misses;
    // A program and computer of the test's own give a Names table. Every report line that is not a
    // miss must begin with a name this table knows, which shows that no escaped text started a
    // line of its own.
    screens::Program program;
    computer::Computer computer(program);
    scenario::Names names(program, computer);
    while (std::getline(lines, line)) {
        if (line.starts_with("t.scn:")) {
            misses.push_back(line);
            continue;
        }
        std::string error;
        EXPECT_TRUE(names.find(line.substr(0, line.find(' ')), &error)) << line << ": " << error;
    }
    // A raw line break in the dump would have put a line starting with Screen SelectForm into the
    // output.
    EXPECT_EQ(r.output.find("\nScreen SelectForm"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nKeyDownText.EscapedText a%0AScreen SelectForm %23%C3%A9%20\n"),
              std::string::npos);
    // A miss line quotes the expected value as the script wrote it and the actual value escaped.
    EXPECT_EQ(misses,
              (std::vector<std::string>{
                  "t.scn:3: expected KeyDownText.EscapedText b, got a%0AScreen SelectForm "
                  "%23%C3%A9%20",
                  "t.scn:4: expected KeyDownText.EscapedText b%0D, got a%0AScreen SelectForm "
                  "%23%C3%A9%20"}));
}

// The key box holds 32,767 bytes, and what does not fit stays out by whole characters: an
// edit, a set and Backspace never leave half a letter.
TEST(ScenarioRunner, TheKeyBoxNeverHoldsHalfALetter) {
    // 32766 one-byte characters leave exactly one byte free under the 32,767-byte limit, one too
    // few for the two-byte letter.
    const std::string x32766(32766, 'x');
    // Traced: the first edit needs two bytes and only one is free, so nothing goes in. Replacing
    // one x at 32765 frees a second byte, so the letter fits and the box reaches 32767. Backspace
    // then removes both of its bytes. Setting 32766 x's plus the letter would need 32768 bytes, so
    // the letter is left out whole.
    ScriptRun r = run("0 set KeyDownText.Text " + x32766 +
                      "\n"
                      "0 edit KeyDownText 32766 0 %C3%A9\n"
                      "0 expect KeyDownText.Text " +
                      x32766 +
                      "\n"
                      "0 edit KeyDownText 32765 1 %C3%A9\n"
                      "0 expect KeyDownText.EscapedText " +
                      x32766.substr(1) +
                      "%C3%A9\n"
                      "0 key Backspace\n"
                      "0 expect KeyDownText.Text " +
                      x32766.substr(1) +
                      "\n"
                      "0 set KeyDownText.EscapedText " +
                      x32766 +
                      "%C3%A9\n"
                      "0 expect KeyDownText.Text " +
                      x32766 + "\n");
    // Four expects; the edits, the set and the key add nothing to the count.
    expect_all_held(r, 4);
}

// A line is bounded, and an error line quotes a short cut of the word that is wrong.
TEST(ScenarioRunner, AnEndlessLineIsMalformedAndAHugeWordIsQuotedShort) {
    ScriptRun endless = run("0 expect P1Stand -1\n" + std::string(1 << 20, 'x'));
    EXPECT_TRUE(endless.outcome.malformed);
    EXPECT_EQ(endless.output,
              "t.scn:2: the line is longer than 131072 bytes, the longest a "
              "script may hold\n");

    // A 100,000-byte verb is quoted as its first 40 bytes, three dots and its full size in bytes.
    ScriptRun huge = run("0 " + std::string(100'000, 'j') + "\n");
    EXPECT_TRUE(huge.outcome.malformed);
    EXPECT_EQ(huge.output,
              "t.scn:1: unknown verb '" + std::string(40, 'j') + "...' (100000 bytes)\n");
    // The escape byte is written as %1B, so an error line cannot carry a terminal control
    // sequence.
    ScriptRun control = run("0 key \x1b[2J\n");
    EXPECT_EQ(control.output, "t.scn:1: unknown key '%1B[2J'\n");
}

TEST(ScenarioRunner, ReportsAMissAndGoesOn) {
    ScriptRun r =
        run("400 expect Player1.Picture ManImages(0)   # a comment\n"
            "400 key K\n700 expect P1Kick.Enabled true\n");
    EXPECT_FALSE(r.outcome.malformed);
    EXPECT_EQ(r.outcome.passed, 1);
    EXPECT_EQ(r.outcome.failed, 1);
    EXPECT_EQ(r.output, "t.scn:1: expected Player1.Picture ManImages(0), got ManImages(2)\n");
}

TEST(ScenarioRunner, CaptionsAndTextsAreTheRestOfTheLineVerbatim) {
    // Captions and texts are compared as the rest of the line, with the double space and the
    // trailing space both kept. Three expects are tallied; the clicks and the set are not.
    ScriptRun r =
        run("0 click Command1\n0 click SlimeImage\n"
            "0 expect Player1Text.Caption Player 1:  Slime\n"
            "0 expect Player2Text.Caption Player 2:\n"
            "0 set KeyDownText.Text a  b \n0 expect KeyDownText.Text a  b \n");
    expect_all_held(r, 3);
}

TEST(ScenarioRunner, KeysTypeIntoTheFocusedBoxAndShiftChangesOnlyTheCharacter) {
    // Shift+K types K, while 75 and the plain 7 key name a key by code or name as key K would. The
    // box ends as K, k, 7 and a space, and the kick starts whichever way K came.
    ScriptRun r =
        run("30 key Shift+K\n30 key 75\n30 key 7\n30 key Space\n"
            "30 expect KeyDownText.Text Kk7 \n30 expect P1Kick.Enabled true\n");
    expect_all_held(r, 2);
}

// What the live game does that `key` cannot say: the key-down alone, the real box's edit where
// its caret is, and a pad's key pressed into the box whatever has the focus.
TEST(ScenarioRunner, KeydownEditAndPressSayWhatTheLiveGameDid) {
    // Traced text: abc; replacing one character at 1 gives aZ #%c; deleting two at 0 leaves a
    // space then #%c. press T appends t while Command3 has the focus, and Backspace removes it
    // only once the box has the focus again. After Command1, press Y and the edit change neither
    // the text nor P2BlockBool.
    ScriptRun r =
        run("10 set KeyDownText.Text abc\n"
            "10 keydown K\n"  // the kick, nothing typed
            "10 expect P1Kick.Enabled true\n"
            "10 expect KeyDownText.Text abc\n"
            "10 edit KeyDownText 1 1 Z %23%25\n"  // "b" gives way to "Z #%"
            "10 expect KeyDownText.EscapedText aZ %23%25c\n"
            "10 edit KeyDownText 0 2\n"  // a deletion
            "10 expect KeyDownText.EscapedText  %23%25c\n"
            "20 click Command3\n"  // the focus leaves the box
            "20 keydown T\n"
            "20 expect P2Punch.Enabled false\n"
            "20 press T\n"  // a pad's punch reaches the box all the same
            "20 expect P2Punch.Enabled true\n"
            "20 expect KeyDownText.EscapedText  %23%25ct\n"
            "20 key Backspace\n20 key 08\n"  // on the button: nothing
            "20 click KeyDownText\n20 key Backspace\n"
            "20 expect KeyDownText.EscapedText  %23%25c\n"
            "30 click Command1\n"  // the battle screen hidden
            "30 press Y\n30 edit KeyDownText 0 9\n30 expect KeyDownText.EscapedText  %23%25c\n"
            "30 expect P2BlockBool 0\n");
    // Ten expects, so none of them was skipped.
    expect_all_held(r, 10);
}

TEST(ScenarioRunner, APersonsKeyForAComputersFighterDoesNothingHoweverItComes) {
    // Once Computer2 is set to 1, G does nothing through keydown, press or key: player 2 does not
    // kick, and even key G types nothing into the box.
    ScriptRun r =
        run("0 set Computer2 1\n5 keydown G\n5 press G\n5 key G\n"
            "5 expect KeyDownText.Text\n5 expect P2Kick.Enabled false\n");
    EXPECT_FALSE(r.outcome.malformed) << r.output;
    EXPECT_EQ(r.outcome.failed, 0) << r.output;
}

// What the closing count cannot say goes to standard error, and the exit status stays the
// format's: a script that ran nothing or checked nothing, or that ends in the middle of a line.
TEST(ScenarioRunner, AnEmptyOrCutShortScriptSaysSo) {
    // The single dash makes run_files read the script from the given stream, which is why each
    // message names the file as '-'.
    char prog[] = "brawlbo2-scenario", dash[] = "-";
    char* argv[] = {prog, dash};
    struct Case {
        std::string script;
        int status;
        std::string says;  // on standard error
    };
    // A cut-short last line that still parses only warns and keeps status 0. A cut line that is
    // malformed gives 2 and no warning, because the malformed report already covers it.
    const Case cases[] = {
        {"", 0, "brawlbo2-scenario: -: the script is empty: nothing was played or checked\n"},
        {"# a comment\n\n", 0, "brawlbo2-scenario: -: no expect line ran: nothing was checked\n"},
        {"0 key K\n100 dump\n", 0,
         "brawlbo2-scenario: -: no expect line ran: nothing was checked\n"},
        {"0 expect Screen BattleForm\n0 expect P1Stand -1", 0,
         "brawlbo2-scenario: -:2: the last line has no line end: the script may have been cut "
         "short\n"},
        {"0 expect Screen SelectForm\n0 key", 2, ""},  // the cut line is malformed already
        {"0 expect Screen BattleForm\n", 0, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        std::ostringstream out, err;
        // Standard error must match exactly, so a script that checks something and ends its last
        // line writes nothing there.
        EXPECT_EQ(scenario::run_files(2, argv, in, out, err), c.status) << c.script;
        EXPECT_EQ(err.str(), c.says) << c.script;
    }
}

TEST(ScenarioRunner, AnUnknownOptionIsRefusedAndHelpPrintsTheUsage) {
    char prog[] = "brawlbo2-scenario", help[] = "--help", odd[] = "-x", file[] = "x.scn";
    std::istringstream in;
    std::ostringstream out, err;
    char* asking[] = {prog, help};
    // --help exits 0 with the usage on standard output; -x is refused with 2 even when it comes
    // after a file name.
    EXPECT_EQ(scenario::run_files(2, asking, in, out, err), 0);
    EXPECT_TRUE(out.str().starts_with("usage: brawlbo2-scenario FILE...")) << out.str();
    char* wrong[] = {prog, file, odd};
    EXPECT_EQ(scenario::run_files(3, wrong, in, out, err), 2);
    EXPECT_TRUE(err.str().starts_with("brawlbo2-scenario: unknown option '-x'")) << err.str();
}

TEST(ScenarioRunner, ExitCodesAndTheClosingLinePerFile) {
    char prog[] = "brawlbo2-scenario", dash[] = "-";
    char* argv[] = {prog, dash};
    // Returns the exit status, and fills in standard output only when the caller asks for it.
    auto exit_of = [&](const std::string& script, std::string* output = nullptr) {
        std::istringstream in(script);
        std::ostringstream out, err;
        int code = scenario::run_files(2, argv, in, out, err);
        if (output) *output = out.str();
        return code;
    };
    std::string output;
    // Exit 0 when every expect holds, 1 when any misses, and 2 when a line is malformed. A good
    // run closes with the file's name and its two counts.
    EXPECT_EQ(exit_of("0 expect Screen BattleForm\n", &output), 0);
    EXPECT_EQ(output, "-: 1 passed, 0 failed\n");
    EXPECT_EQ(exit_of("0 expect Screen SelectForm\n"), 1);
    EXPECT_EQ(exit_of("0 frobnicate\n"), 2);
}

// A path that holds no script is an error, not an empty script that passes.
TEST(ScenarioRunner, APathThatIsNoReadableFileExitsWithTwoAndSaysWhy) {
    char prog[] = "brawlbo2-scenario";
    struct Case {
        std::string path;
        const char* says;
    };
    // The four paths are missing, a directory, an endless stream of zero bytes that never ends a
    // line, and a file whose reading fails partway. The line number is 0 when the failure comes
    // before any line was read.
    for (const Case& c :
         {Case{"/nonexistent/file.scn", "0: cannot be read: No such file"},
          Case{testing::TempDir(), "0: cannot be read: it is a directory"},
          Case{"/dev/zero", "1: the line is longer than 131072 bytes"},
          Case{"/proc/self/mem", "0: could not be read to the end: Input/output"}}) {
        // argv needs writable, null-terminated strings, so the path is copied into a vector.
        std::vector<char> path(c.path.begin(), c.path.end());
        path.push_back('\0');
        char* argv[] = {prog, path.data()};
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(scenario::run_files(2, argv, in, out, err), 2) << c.path;
        EXPECT_NE(out.str().find(c.path + ":" + c.says), std::string::npos) << out.str();
    }
}

TEST(ScenarioRunner, DumpPrintsEveryNameOnce) {
    // A fresh program: the battle screen with the key box focused, the computer seed 1 and both
    // computer settings 0.
    ScriptRun r = run("0 dump\n");
    EXPECT_NE(r.output.find("Screen BattleForm\n"), std::string::npos);
    EXPECT_NE(r.output.find("Focus KeyDownText\n"), std::string::npos);
    EXPECT_NE(r.output.find("P2Direction 1\n"), std::string::npos);
    EXPECT_NE(r.output.find("Player1.Picture ManImages(0)\n"), std::string::npos);
    EXPECT_NE(r.output.find("ReadyCheckTimer.Interval 100\n"), std::string::npos);
    EXPECT_NE(r.output.find("Player1Text.Caption Player 1:\n"), std::string::npos);
    EXPECT_NE(r.output.find("Computer1 0\nComputer2 0\nComputerSeed 1\n"), std::string::npos);
    // Searching again from just past the first Player1.Picture shows the name appears only once.
    EXPECT_EQ(r.output.find("Player1.Picture", r.output.find("Player1.Picture") + 1),
              std::string::npos);
}

}  // namespace
