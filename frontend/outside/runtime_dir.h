// Qt looks for XDG_RUNTIME_DIR, the user's private folder for sockets and such; a session from
// a console, a container or `su` often has none, and Qt then warns at every start. Where it is
// unset, the program makes a private folder of its own (a fresh name under the temporary
// folder, mode 0700, so no other user can put anything in it or see into it), names it in
// XDG_RUNTIME_DIR for Qt, and removes it when the program ends. Where the variable is set,
// nothing is done.
#pragma once

#include <string>

namespace outside {

class PrivateRuntimeDir {
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
    PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

    // The folder made, or empty when none was needed (or none could be made: Qt then says so).
    const std::string& made() const { return made_; }

private:
    std::string made_;
};

}  // namespace outside
