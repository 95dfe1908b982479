// The text box's edits: an edit where a caret or a selection is, cut to the box's 32,767
// characters, and the count and place of each change, by which a front end follows the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace {

constexpr std::size_t kFull = runtime::TextBox::kMaxLength;

struct Box {
    runtime::Runtime runtime;
    runtime::Screen screen{runtime, "Form", {"Form", {1000, 1000}, std::nullopt}};
    runtime::TextBox& box = screen.add<runtime::TextBox>("Text", runtime::Rect{0, 0, 100, 100});
};

struct EditCase {
    const char* what;
    std::string text;
    std::size_t at, count;
    std::string with;
    std::string after;
};

TEST(TextBox, AnEditGoesInAtItsPlaceAsFarAsTheBoxHasRoom) {
    const std::string nearly_full(kFull - 1, 'x'), full(kFull, 'x');
    const EditCase cases[] = {
        {"typed at the end", "punch", 5, 0, "k", "punchk"},
        {"typed where the caret is", "punch", 2, 0, "i", "puinch"},
        {"a selection typed over", "punch", 1, 3, "a", "pah"},
        {"a selection deleted", "punch", 1, 3, "", "ph"},
        {"everything deleted", "punch", 0, 5, "", ""},
        {"a paste into the last place", nearly_full, kFull - 1, 0, "abc", nearly_full + "a"},
        {"a paste over two of a full box", full, 3, 2, "abcd", "xxxab" + full.substr(5)},
        {"past the end", "punch", 9, 0, "k", "punchk"},
    };
    for (const EditCase& c : cases) {
        Box b;
        b.box.set_text(c.text);
        std::uint64_t edits = b.box.edits();
        b.box.replace(c.at, c.count, c.with);
        EXPECT_EQ(b.box.text(), c.after) << c.what;
        EXPECT_EQ(b.box.edits(), edits + 1) << c.what;
        EXPECT_EQ(b.box.last_edit_at(), std::min(c.at, c.text.size())) << c.what;
    }
}

TEST(TextBox, CountsEachChangeOfItsTextAndWhereItBegan) {
    Box b;
    b.box.set_text("kick");
    EXPECT_EQ(b.box.edits(), 1u);
    EXPECT_EQ(b.box.last_edit_at(), 0u);
    b.box.set_text("kicks");
    EXPECT_EQ(b.box.last_edit_at(), 4u);   // where it first differs
    b.box.set_text("kicks");               // the same text is no change
    b.box.replace(2, 0, "");               // nor is an edit of nothing
    b.box.set_bounds({10, 10, 100, 100});  // nor a move
    EXPECT_EQ(b.box.edits(), 2u);
    b.box.type(*runtime::parse_key("G"));
    EXPECT_EQ(b.box.last_edit_at(), 5u);
    b.box.type({runtime::key::Backspace, false, 0});
    b.box.type({runtime::key::Backspace, false, 0});
    EXPECT_EQ(b.box.last_edit_at(), 4u);
    EXPECT_EQ(b.box.edits(), 5u);

    b.box.set_text(std::string(kFull, 'x'));
    std::uint64_t full = b.box.edits();
    b.box.type(*runtime::parse_key("G"));  // a full box types nothing
    EXPECT_EQ(b.box.edits(), full);
}

}  // namespace
