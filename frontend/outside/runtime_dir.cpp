#include "frontend/outside/runtime_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace outside {

PrivateRuntimeDir::PrivateRuntimeDir() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string name = (base / "brawlbo2-runtime-XXXXXX").string();
    if (!::mkdtemp(name.data())) return;  // mkdtemp makes it 0700, under a name no one had
    made_ = name;
    ::setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
}

PrivateRuntimeDir::~PrivateRuntimeDir() {
    if (made_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(made_, ignored);  // ours alone: no one else could write in it
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace outside
