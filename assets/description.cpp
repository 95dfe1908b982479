// Reading the fighters' text descriptions. The format is small on purpose: sections in
// brackets, "key = value" lines, numbers, "x,y" points and "#rrggbb" colours. Every
// mistake is reported with its line number rather than silently drawn wrong.
#include "assets/description.h"

#include <charconv>

namespace assets {

namespace {

// Only spaces, tabs and carriage returns are stripped; dropping the carriage return means lines
// from CRLF files lose their \r.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Cuts a trailing comment. '#' followed by hex digits is a colour, not a comment.
std::string_view without_comment(std::string_view line) {
    // In "skin = #a0b0c0 # pale" the first '#' is kept as a colour and the line is cut at the
    // second; a '#' that is first on the line always starts a comment, even one written like a
    // colour.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        bool at_start = trimmed(line.substr(0, i)).empty();
        bool followed_by_blank = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (at_start || followed_by_blank) return line.substr(0, i);
    }
    return line;
}

// Runs of spaces and tabs separate words and are dropped, so blank input gives no words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) result.push_back(s.substr(start, i - start));
    }
    return result;
}

std::optional<double> number(std::string_view word) {
    // std::from_chars does not accept a leading '+', so one is dropped first; the whole word must
    // then be the number, so "1.5x" and an empty word are both rejected.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<QPointF> point(std::string_view word) {
    // The word is split at its first comma: "0.5,-1" is (0.5, -1), while "1,2,3" fails because
    // "2,3" is not a number.
    auto comma = word.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = number(word.substr(0, comma));
    auto y = number(word.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return QPointF(*x, *y);
}

std::optional<QColor> colour(std::string_view word) {
    // Accepts #rrggbb, or #rrggbbaa with the alpha last: "#a0b0c080" is red a0, green b0 and blue
    // c0 at alpha 80, all in hex.
    if ((word.size() != 7 && word.size() != 9) || word.front() != '#') return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(word.data() + 1, word.data() + word.size(), value, 16);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if (word.size() == 7) return QColor::fromRgb(value >> 16, (value >> 8) & 0xff, value & 0xff);
    return QColor::fromRgb(value >> 24, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

// One "key = value" line being applied; collects what is wrong with it.
class Entry {
public:
    // Holds the key and words as views into the parsed text and holds the error list by reference,
    // so it must not outlive either; it is built and used within one line's pass.
    Entry(std::string_view key, std::string_view value, int line, std::vector<std::string>& errors)
        : m_key(key), m_values(words(value)), m_line(line), m_errors(errors) {}

    std::string_view key() const { return m_key; }

    void fail(std::string_view why) const {
        m_errors.push_back("line " + std::to_string(m_line) + ": " + std::string(m_key) + ": " +
                           std::string(why));
    }

    // Reads exactly `count` numbers (or between `count` and `most`).
    bool numbers(std::vector<double>& out, std::size_t count, std::size_t most = 0) const {
        // A most of 0 means exactly count; numbers(n, 4, 5) given three values reports "expected 4
        // to 5 numbers".
        most = std::max(most, count);
        if (m_values.size() < count || m_values.size() > most) {
            fail("expected " + std::to_string(count) +
                 (most > count ? " to " + std::to_string(most) : "") + " numbers");
            return false;
        }
        out.clear();
        // On a bad word it stops with out partly filled, so callers use out only when true comes
        // back.
        for (auto word : m_values) {
            auto n = number(word);
            if (!n) {
                fail("not a number: " + std::string(word));
                return false;
            }
            out.push_back(*n);
        }
        return true;
    }

    void read(double& out) const {
        std::vector<double> n;
        // On any error out keeps the value it had, whether a default or one copied by "like".
        if (numbers(n, 1)) out = n[0];
    }

    void read(QColor& out) const {
        if (m_values.size() != 1) return fail("expected one colour like #a0b0c0");
        if (auto c = colour(m_values[0]))
            out = *c;
        else
            fail("not a colour: " + std::string(m_values[0]));
    }

    void read(std::optional<QColor>& out) const {
        // "none" clears the colour. Otherwise success is judged by whether read(QColor) added an
        // error, since that overload reports only through the error list.
        if (m_values.size() == 1 && m_values[0] == "none") return out.reset();
        QColor c;
        std::size_t before = m_errors.size();
        read(c);
        if (m_errors.size() == before) out = c;
    }

    void read(std::vector<QPointF>& out) const {
        // The list is cleared first, so a line replaces an outline copied by "like" instead of
        // adding to it; "none" leaves it empty.
        out.clear();
        if (m_values.size() == 1 && m_values[0] == "none") return;
        for (auto word : m_values) {
            auto p = point(word);
            if (!p) return fail("not a point like 0.5,-1: " + std::string(word));
            out.push_back(*p);
        }
        // Fewer than three points are reported but kept.
        if (out.size() < 3) fail("an outline needs at least three points");
    }

    void read(LimbAngles& out) const {
        std::vector<double> n;
        if (!numbers(n, 2, 3)) return;
        // The third angle is optional, and it is absent when two numbers are given.
        out = {n[0], n[1], n.size() == 3 ? std::optional<double>(n[2]) : std::nullopt};
    }

    template <typename Enum>
    void choose(Enum& out, std::initializer_list<std::pair<std::string_view, Enum>> choices) const {
        // The value must be exactly one word matching a choice; otherwise every choice is listed,
        // as in "expected one of person, slime".
        std::string names;
        for (auto& [name, value] : choices) {
            if (m_values.size() == 1 && m_values[0] == name) {
                out = value;
                return;
            }
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        fail("expected one of " + names);
    }

    const std::vector<std::string_view>& values() const { return m_values; }

private:
    std::string_view m_key;
    std::vector<std::string_view> m_values;
    int m_line;
    std::vector<std::string>& m_errors;
};

using Colour = QColor Style::*;

// The style's colours by key. A second colour set may change every one but the outline.
const std::map<std::string_view, Colour>& colour_keys() {
    // Keyed by the text used in the files, so "eye_colour" sets Style::eye.
    static const std::map<std::string_view, Colour> kColours = {
        {"outline", &Style::outline},
        {"skin", &Style::skin},
        {"hair_colour", &Style::hair_colour},
        {"hair_light", &Style::hair_light},
        {"top", &Style::top},
        {"sleeves", &Style::sleeves},
        {"hands", &Style::hands},
        {"trousers", &Style::trousers},
        {"shoes", &Style::shoes},
        {"cap_colour", &Style::cap_colour},
        {"eye_colour", &Style::eye},
        {"highlight", &Style::highlight},
    };
    return kColours;
}

// A colour of the style, if the key names one.
bool apply_colour(Style& style, const Entry& e) {
    const auto& colours = colour_keys();
    // Returns true whenever the key is a colour key, even when its value failed, so the caller
    // does not also report an unknown key. shirt and belt are read with whichever overload matches
    // their member type.
    if (auto it = colours.find(e.key()); it != colours.end()) {
        e.read(style.*(it->second));
        return true;
    }
    if (e.key() == "shirt") {
        e.read(style.shirt);
        return true;
    }
    if (e.key() == "belt") {
        e.read(style.belt);
        return true;
    }
    return false;
}

void apply_second_colour(Style& style, const Entry& e) {
    // The outline is refused before apply_colour is tried, because apply_colour would accept it.
    if (e.key() == "outline") return e.fail("the outline stays the fighter's own");
    if (!apply_colour(style, e)) e.fail("a colour set has only colours");
}

void apply_style(Style& style, const Entry& e, const Descriptions& so_far) {
    using Member = double Style::*;
    static const std::map<std::string_view, Member> kLengths = {
        {"head", &Style::head},
        {"neck", &Style::neck},
        {"torso", &Style::torso},
        {"upper_arm", &Style::upper_arm},
        {"forearm", &Style::forearm},
        {"thigh", &Style::thigh},
        {"shin", &Style::shin},
        {"foot", &Style::foot},
        {"chest_width", &Style::chest_width},
        {"waist_width", &Style::waist_width},
        {"hip_width", &Style::hip_width},
        {"shoulder_spread", &Style::shoulder_spread},
        {"hip_spread", &Style::hip_spread},
        {"neck_width", &Style::neck_width},
        {"upper_arm_width", &Style::upper_arm_width},
        {"forearm_width", &Style::forearm_width},
        {"thigh_width", &Style::thigh_width},
        {"shin_width", &Style::shin_width},
        {"hand", &Style::hand},
        {"shoe_width", &Style::shoe_width},
        {"outline_width", &Style::outline_width},
        {"shade", &Style::shade},
    };
    using Outline = std::vector<QPointF> Style::*;
    static const std::map<std::string_view, Outline> kOutlines = {
        {"hair", &Style::hair},
        {"hair_back", &Style::hair_back},
        {"cap", &Style::cap_shape},
        {"cap_brim", &Style::cap_brim},
    };

    // Each match returns at once; a key that no branch takes falls through to the report at the
    // end.
    if (auto it = kLengths.find(e.key()); it != kLengths.end()) return e.read(style.*(it->second));
    if (apply_colour(style, e)) return;
    if (auto it = kOutlines.find(e.key()); it != kOutlines.end())
        return e.read(style.*(it->second));
    if (e.key() == "body")
        return e.choose(style.body, {{"person", BodyKind::Person}, {"slime", BodyKind::Slime}});
    if (e.key() == "eyes")
        return e.choose(style.eye_kind,
                        {{"dot", EyeKind::Dot}, {"slit", EyeKind::Slit}, {"big", EyeKind::Big}});
    if (e.key() == "ear") return e.choose(style.ear, {{"yes", true}, {"no", false}});
    // Replaces the whole style with the named one but keeps this section's name and line. Keys
    // above the "like" line are therefore lost, and keys below it change the copy: "like = A"
    // followed by a skin line gives A with another skin.
    if (e.key() == "like") {
        if (e.values().size() != 1) return e.fail("expected the name of a style above");
        const Style* base = so_far.style(e.values()[0]);
        if (!base) return e.fail("no style above is called " + std::string(e.values()[0]));
        std::string name = style.name;
        int line = style.line;
        style = *base;
        style.name = name;
        style.line = line;
        return;
    }
    // Each drip line appends one joint and length, so drips add up, including any copied by
    // "like".
    if (e.key() == "drip") {
        if (e.values().size() != 2) return e.fail("expected a joint and a length");
        static const std::map<std::string_view, Joint> kJoints = {
            {"head", Joint::Head},          {"chest", Joint::Chest},
            {"hips", Joint::Hips},          {"near_elbow", Joint::NearElbow},
            {"far_elbow", Joint::FarElbow}, {"near_hand", Joint::NearHand},
            {"far_hand", Joint::FarHand},   {"near_knee", Joint::NearKnee},
            {"far_knee", Joint::FarKnee},
        };
        auto it = kJoints.find(e.values()[0]);
        if (it == kJoints.end()) return e.fail("no joint called " + std::string(e.values()[0]));
        auto length = number(e.values()[1]);
        if (!length) return e.fail("not a length: " + std::string(e.values()[1]));
        style.drips.push_back({it->second, *length});
        return;
    }
    e.fail("a style has no such key");
}

void apply_pose(PoseDescription& pose, const Entry& e, const Descriptions& so_far) {
    using Angles = LimbAngles PoseDescription::*;
    static const std::map<std::string_view, Angles> kLimbs = {
        {"near_arm", &PoseDescription::near_arm},
        {"far_arm", &PoseDescription::far_arm},
        {"near_leg", &PoseDescription::near_leg},
        {"far_leg", &PoseDescription::far_leg},
    };
    using Number = double PoseDescription::*;
    static const std::map<std::string_view, Number> kNumbers = {
        {"shift", &PoseDescription::shift},   {"lift", &PoseDescription::lift},
        {"spine", &PoseDescription::spine},   {"head", &PoseDescription::head},
        {"squash", &PoseDescription::squash},
    };
    // Scratch space shared by the branches that read several numbers.
    std::vector<double> n;
    if (auto it = kLimbs.find(e.key()); it != kLimbs.end()) return e.read(pose.*(it->second));
    if (auto it = kNumbers.find(e.key()); it != kNumbers.end()) return e.read(pose.*(it->second));
    if (e.key() == "place")
        return e.choose(
            pose.place,
            {{"feet", Placement::Feet}, {"body", Placement::Body}, {"free", Placement::Free}});
    if (e.key() == "face")
        return e.choose(pose.face,
                        {{"calm", Face::Calm}, {"fierce", Face::Fierce}, {"hurt", Face::Hurt}});
    if (e.key() == "motion")
        return e.choose(pose.motion, {{"none", Motion::None},
                                      {"near_hand", Motion::NearHand},
                                      {"near_foot", Motion::NearFoot}});
    if (e.key() == "blob" || e.key() == "ripple") {
        // Takes four or five numbers: the centre's x and y, two more values, and a fifth that
        // defaults to 0.
        if (!e.numbers(n, 4, 5)) return;
        Blob blob{{n[0], n[1]}, n[2], n[3], n.size() == 5 ? n[4] : 0};
        (e.key() == "blob" ? pose.blobs : pose.ripples).push_back(blob);
        return;
    }
    if (e.key() == "drop") {
        if (!e.numbers(n, 3, 4)) return;
        // The optional fourth number defaults to 180.
        pose.drops.push_back({{n[0], n[1]}, n[2], n.size() == 4 ? n[3] : 180});
        return;
    }
    if (e.key() == "streak") {
        if (!e.numbers(n, 4)) return;
        // Exactly four numbers, read as two points.
        pose.streaks.push_back({{n[0], n[1]}, {n[2], n[3]}});
        return;
    }
    if (e.key() == "eyes") {
        if (e.numbers(n, 2)) pose.eyes = QPointF(n[0], n[1]);
        return;
    }
    if (e.key() == "like") {
        if (e.values().size() != 1) return e.fail("expected the name of a pose above");
        // Looked up for this pose's own character, so that character's pose of the name wins over
        // a shared one. Only poses from finished sections can be found, which keeps a pose from
        // copying itself.
        const PoseDescription* base = so_far.pose(pose.character, e.values()[0]);
        if (!base) return e.fail("no pose above is called " + std::string(e.values()[0]));
        // The copy keeps this section's name, character and line, so it is stored as this pose and
        // not as the base.
        PoseDescription copy = *base;
        copy.name = pose.name;
        copy.character = pose.character;
        copy.line = pose.line;
        pose = copy;
        return;
    }
    e.fail("a pose has no such key");
}

}  // namespace

const Style* Descriptions::style(std::string_view character) const {
    auto it = styles.find(character);
    return it == styles.end() ? nullptr : &it->second;
}

const Style* Descriptions::style(std::string_view character, Colours colours) const {
    // The second set falls back to the first when the character has no colours section.
    if (colours == Colours::Second)
        if (auto it = second_colours.find(character); it != second_colours.end())
            return &it->second;
    return style(character);
}

const PoseDescription* Descriptions::pose(std::string_view character, std::string_view name) const {
    const PoseDescription* shared = nullptr;
    // A pose for this character is returned at its first match. Otherwise the last shared one of
    // that name, with an empty character, is returned, or null if there is none. With "stand"
    // shared and "stand Rox", Rox gets its own and every other character gets the shared one.
    for (const auto& p : poses) {
        if (p.name != name) continue;
        if (p.character == character) return &p;
        if (p.character.empty()) shared = &p;
    }
    return shared;
}

void parse_descriptions(std::string_view text, Descriptions& into) {
    // What the lines after a section header apply to. The section is stored when the
    // next one starts (so "like" can copy anything above, but not itself).
    enum class Section { None, Style, Colours, Pose, Broken };
    Section section = Section::None;
    Style style;  // a style, or a second colour set
    PoseDescription pose;
    auto finish_section = [&] {
        // Styles are stored by name, so a later section with the same name replaces an earlier
        // one; poses are appended instead, and pose() picks among them.
        if (section == Section::Style) into.styles[style.name] = style;
        if (section == Section::Colours) into.second_colours[style.name] = style;
        if (section == Section::Pose) into.poses.push_back(pose);
        section = Section::None;
    };
    auto error = [&](int line, std::string why) {
        into.errors.push_back("line " + std::to_string(line) + ": " + why);
    };

    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        // Line numbers count blank and comment lines too, so errors point at the file's own lines;
        // a last line with no '\n' is taken whole through npos.
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trimmed(without_comment(line));
        if (line.empty()) continue;

        if (line.front() == '[') {
            // The previous section is stored even when this header turns out broken, so the lines
            // under a broken header are reported as keys before any section.
            finish_section();
            if (line.back() != ']') {
                error(line_number, "a section header ends with ]");
                continue;
            }
            auto header = words(line.substr(1, line.size() - 2));
            if (header.size() == 2 && header[0] == "style") {
                section = Section::Style;
                style = Style{};
                style.name = header[1];
                style.line = line_number;
            } else if (header.size() == 2 && header[0] == "colours") {
                // Its lines are passed over, not reported again, when there is no such style.
                section = Section::Broken;
                // The set starts as a full copy of the style, name included, so unset colours keep
                // the style's own and the result is stored under the same name in second_colours.
                if (const Style* base = into.style(header[1])) {
                    section = Section::Colours;
                    style = *base;
                    style.line = line_number;
                } else {
                    error(line_number, "no style above is called " + std::string(header[1]));
                }
            } else if ((header.size() == 2 || header.size() == 3) && header[0] == "pose") {
                section = Section::Pose;
                pose = PoseDescription{};
                pose.name = header[1];
                // Without a third word the character stays empty, which makes the pose shared by
                // every character.
                if (header.size() == 3) pose.character = header[2];
                pose.line = line_number;
            } else {
                error(
                    line_number,
                    "expected [style NAME], [colours NAME], [pose NAME] or [pose NAME CHARACTER]");
            }
            continue;
        }

        // The line is split at the first '=', so the value itself may contain further '=' signs.
        auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            error(line_number, "expected key = value");
            continue;
        }
        // Errors go straight into the shared list, each one carrying this line's number.
        Entry entry(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), line_number,
                    into.errors);
        switch (section) {
            case Section::Style:
                apply_style(style, entry, into);
                break;
            case Section::Colours:
                apply_second_colour(style, entry);
                break;
            case Section::Pose:
                apply_pose(pose, entry, into);
                break;
            case Section::None:
                error(line_number, "a key before any [section]");
                break;
            // Lines of a colours section whose style was missing are ignored, since that section's
            // one error has already been given.
            case Section::Broken:
                break;
        }
    }
    // The last section has no header after it to store it, so it is stored here.
    finish_section();
}

}  // namespace assets
