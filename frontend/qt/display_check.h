// Starting without a display ends with one clear line and a non-zero exit status, never
// with a core dump.
#pragma once

#include <optional>
#include <string>

namespace frontend {

// Why no window can be opened here (no display to connect to), or nothing. Only looks when
// no Qt platform is chosen by hand.
std::optional<std::string> why_no_window();

// While it lives (around making the QApplication), Qt's messages are held back, and a fatal
// one (the platform could not be opened) prints "PROGRAM: cannot open a window: REASON"
// and ends the program with status 1.
class FatalMessagesEndQuietly {
public:
    explicit FatalMessagesEndQuietly(const char* program_name);
    ~FatalMessagesEndQuietly();
    FatalMessagesEndQuietly(const FatalMessagesEndQuietly&) = delete;
    FatalMessagesEndQuietly& operator=(const FatalMessagesEndQuietly&) = delete;
};

}  // namespace frontend
