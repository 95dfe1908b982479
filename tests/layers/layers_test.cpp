// The folders are layers, bottom to top, and no file includes from a folder above its own:
// this test reads every #include of the tree and fails on one that points the wrong way, on
// a Qt header in a layer without Qt, or on an SDL header in a layer without SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;
    bool qt_free;
    bool sdl_free;
};

// Bottom to top. A file may include from its own layer and the layers below it. Folders not
// made yet hold their place, so that what comes finds its floor.
// clang-format off
constexpr std::array<Layer, 19> kLayers = {{
    {"runtime/", true, true},                // the forms runtime: screens, elements, timers
    {"fighters/", true, true},               // roster, frame table, battle screen, timer list
    {"movement/", true, true},               // keys, idle, walking, facing, standing, blocking
    {"combat/", true, true},                 // blows, hurts, falls, health bars
    {"screens/", true, true},                // select screen, start-up, Back and Done, wiring
    {"assets/", false, true},                // the art, drawn with Qt's painter
    {"frontend/outside/", true, true},       // what comes in from outside, checked
    {"frontend/match/", true, true},         // match mode: rounds, KO, score
    {"frontend/computer/", true, true},      // computer players: what they see, each level
    {"frontend/pads/", true, false},         // pads through SDL's game controllers
    {"frontend/session/", true, true},       // the game as one session, its input routed
    {"frontend/text/", true, true},          // the key box's stretch of the text
    {"frontend/scenario/", true, true},      // scenario scripts
    {"frontend/random_play/", true, true},   // random play with every rule watched
    {"frontend/training/", true, true},      // the training view's readings of the fight
    {"frontend/replay/", true, true},        // replays: a script played, snapshots kept along it
    {"frontend/controls/", true, true},      // players' bindings of keys and pad buttons
    {"frontend/online/", true, true},        // online play with rollback over ENet
    {"frontend/qt/", false, false},          // the live game in Qt windows, the runner's pictures
}};
// clang-format on
// Folders above every layer: they may include anything.
constexpr std::array<std::string_view, 3> kTop = {"tools/", "tests/", "bench/"};

std::optional<std::size_t> layer_of(std::string_view path) {
    for (std::size_t i = kLayers.size(); i-- > 0;)
        if (path.starts_with(kLayers[i].folder)) return i;
    return std::nullopt;
}

bool is_top(std::string_view path) {
    return std::any_of(kTop.begin(), kTop.end(), [&](auto t) { return path.starts_with(t); });
}

// Every wrong-way include under `root`, as "FILE:LINE: includes WHAT".
std::vector<std::string> wrong_way_includes(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        if (file.starts_with("build/") || is_top(file)) continue;
        auto mine = layer_of(file);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string_view text(line);
            if (!text.starts_with("#include ")) continue;
            text.remove_prefix(9);
            std::string where = file + ":" + std::to_string(number) + ": includes ";
            if (text.starts_with("\"")) {
                std::string_view target = text.substr(1, text.find('"', 1) - 1);
                auto theirs = layer_of(target);
                bool wrong = is_top(target) || (theirs && (!mine || *theirs > *mine));
                if (wrong) found.push_back(where + std::string(target));
            } else if (mine && kLayers[*mine].qt_free && text.starts_with("<Q")) {
                found.push_back(where + std::string(text) + " (a Qt header in a Qt-free layer)");
            } else if (mine && kLayers[*mine].sdl_free && text.starts_with("<SDL")) {
                found.push_back(where + std::string(text) +
                                " (an SDL header in an SDL-free layer)");
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Layers, NoFileIncludesFromAFolderAboveItsOwn) {
    for (const std::string& wrong : wrong_way_includes(BRAWLBO2_SOURCE_DIR)) ADD_FAILURE() << wrong;
}

TEST(Layers, AWrongWayIncludeIsFound) {
    fs::path root = fs::path(testing::TempDir()) / "layers-planted";
    fs::remove_all(root);
    auto plant = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    plant("runtime/timer.h", "#include \"runtime/keys.h\"\n#include <vector>\n");
    plant("movement/walking.cpp", "#include \"fighters/rules.h\"\n#include \"combat/attack.h\"\n");
    plant("fighters/roster.cpp", "#include <QPainter>\n");
    plant("frontend/scenario/names.cpp", "#include \"frontend/qt/pixels.h\"\n");
    plant("tools/main.cpp", "#include \"frontend/qt/live_driver.h\"\n");
    plant("combat/attack.cpp", "#include \"tests/helpers.h\"\n");
    plant("screens/program.cpp", "#include <SDL.h>\n");
    plant("frontend/session/session.cpp",
          "#include \"frontend/pads/player_input.h\"\n#include <SDL.h>\n");
    plant("frontend/pads/pads.cpp", "#include <SDL.h>\n#include \"frontend/qt/clock.h\"\n");
    EXPECT_EQ(wrong_way_includes(root),
              (std::vector<std::string>{
                  "combat/attack.cpp:1: includes tests/helpers.h",
                  "fighters/roster.cpp:1: includes <QPainter> (a Qt header in a Qt-free layer)",
                  "frontend/pads/pads.cpp:2: includes frontend/qt/clock.h",
                  "frontend/scenario/names.cpp:1: includes frontend/qt/pixels.h",
                  "frontend/session/session.cpp:2: includes <SDL.h> (an SDL header in an "
                  "SDL-free layer)",
                  "movement/walking.cpp:2: includes combat/attack.h",
                  "screens/program.cpp:1: includes <SDL.h> (an SDL header in an SDL-free layer)",
              }));
    fs::remove_all(root);
}

}  // namespace
