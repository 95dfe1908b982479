/*
 * Opens a replay's text and checks its size limits. It then plays the whole replay once on the
 * session, noting each expect line's outcome and keeping snapshots at spaced moments. Each
 * snapshot records the index of the next line to run, so seek can restore the nearest earlier
 * snapshot and run lines and ticks forward to any moment. When the snapshots pass their budget,
 * every other one is dropped and the gap between them doubles.
 */
#include "frontend/replay/replay.h"

#include <algorithm>
#include <utility>

#include "frontend/outside/lines.h"

namespace replay {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line up to its comment: the time's digits, and whether the verb is `expect`.
// A line the runner will find malformed may read as anything here; it never gets past it.
struct Reading {
    bool empty = true;
    runtime::Ms time = 0;
    bool expect = false;
};

Reading read_words(std::string_view line) {
    Reading reading;
    std::size_t at = 0;
    auto word = [&]() -> std::string_view {
        while (at < line.size() && is_blank(line[at])) ++at;
        std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        std::string_view w = line.substr(start, at - start);
        // A word starting with '#' reads as empty, so a line holding only a comment counts as
        // empty.
        return w.starts_with('#') ? std::string_view() : w;
    };
    std::string_view when = word();
    if (when.empty()) return reading;
    reading.empty = false;
    for (char c : when) {
        // Reading stops at the first non-digit, so "12a" reads as 12. Past 100,000,000,000 no
        // further digit is added, which keeps the multiplication from overflowing.
        if (c < '0' || c > '9' || reading.time > 100'000'000'000) break;
        reading.time = reading.time * 10 + (c - '0');
    }
    reading.expect = word() == "expect";
    return reading;
}

}  // namespace

std::variant<std::unique_ptr<Replay>, std::string> Replay::open(session::Session& session,
                                                                std::streambuf& in,
                                                                const std::string& file_name) {
    auto wrong = [&](int number, const std::string& why) {
        return file_name + ":" + std::to_string(number) + ": " + why;
    };
    std::vector<Line> lines;
    std::string text;
    std::size_t bytes = 0;
    int number = 0;
    for (;;) {
        outside::LineEnd end = outside::read_line(in, text, scenario::kLongestLine);
        // End of input with nothing read ends the file; with text read, the last line lacked its
        // line ending and is reported as cut short.
        if (end == outside::LineEnd::EndOfInput && text.empty()) break;
        ++number;
        if (end == outside::LineEnd::TooLong)
            return wrong(number, "the line is longer than " +
                                     std::to_string(scenario::kLongestLine) +
                                     " bytes, the longest a replay may hold");
        if (end == outside::LineEnd::EndOfInput)
            return wrong(number, "the replay ends in the middle of this line: it was cut short");
        // The +1 counts the line's ending.
        bytes += text.size() + 1;
        if (bytes > kLongestReplay)
            return wrong(number, "the replay goes on past " + std::to_string(kLongestReplay >> 20) +
                                     " MB, more than any replay holds");
        Reading reading = read_words(text);
        // Blank and comment lines are skipped but still counted in `number`, so messages name the
        // file's own line numbers.
        if (reading.empty) continue;
        if (reading.time > kLongestReplayMs)
            return wrong(number, "time " + std::to_string(reading.time) + " is past " +
                                     std::to_string(kLongestReplayMs / 3'600'000) +
                                     " hours, longer than any replay plays");
        lines.push_back({reading.time, number, std::move(text), reading.expect});
        text.clear();
    }
    if (lines.empty()) return wrong(number, "the replay holds no line of play");
    std::unique_ptr<Replay> replay(new Replay(session, file_name, std::move(lines)));
    if (auto bad = replay->play_through()) return *bad;
    return replay;
}

Replay::Replay(session::Session& session, std::string file_name, std::vector<Line> lines)
    : session_(session),
      file_name_(std::move(file_name)),
      lines_(std::move(lines)),
      runner_(session, file_name_, said_),
      misses_(lines_.size()) {
    // The end is the latest time of any line, not the last line's time.
    for (const Line& line : lines_) end_ = std::max(end_, line.time);
}

Replay::~Replay() = default;

bool Replay::run_line(std::size_t index) {
    const Line& line = lines_[index];
    // The failure count is taken before the line: an expect line missed only if the count rose,
    // and its message is what the runner said, without the trailing newline. A met expectation
    // stores an empty string.
    const int missed = runner_.outcome().failed;
    said_.str({});
    if (!runner_.run_line(line.text, line.number)) return false;
    if (line.expect) {
        std::string said = said_.str();
        if (!said.empty() && said.back() == '\n') said.pop_back();
        misses_[index] = runner_.outcome().failed > missed ? said : std::string();
    }
    return true;
}

std::optional<std::string> Replay::play_through() {
    runtime::Ms next_snapshot = 0;
    for (next_ = 0; next_ < lines_.size(); ++next_) {
        // A snapshot at each moment passed: the state after its ticks and its lines.
        while (lines_[next_].time > next_snapshot && lines_[next_].time >= now()) {
            session_.run_until(std::max(next_snapshot, now()));
            keep_snapshot();
            // Measured from the last snapshot kept, because thinning may have dropped the newest.
            next_snapshot = kept_.back().at + gap_;
        }
        if (!run_line(next_)) {
            std::string said = said_.str();
            while (!said.empty() && said.back() == '\n') said.pop_back();
            return said;
        }
    }
    // When no snapshot was taken, as when every line is at time 0, one is taken at the end so seek
    // always has one.
    if (kept_.empty()) keep_snapshot();
    seek(0);
    return std::nullopt;
}

void Replay::keep_snapshot() {
    Kept kept{.at = now(), .next = next_, .snapshot = {}};
    session_.save(kept.snapshot);
    kept_.push_back(std::move(kept));
    // Over the budget: every other snapshot goes, and the gap doubles.
    while (snapshot_bytes() > kSnapshotBudget && kept_.size() > 1) {
        std::vector<Kept> fewer;
        for (std::size_t i = 0; i < kept_.size(); i += 2) fewer.push_back(std::move(kept_[i]));
        kept_ = std::move(fewer);
        gap_ *= 2;
    }
}

std::size_t Replay::snapshot_bytes() const {
    std::size_t bytes = 0;
    for (const Kept& kept : kept_) bytes += kept.snapshot.bytes();
    return bytes;
}

void Replay::run_until(runtime::Ms t) {
    // Never runs past the latest line's time.
    t = std::min(t, end_);
    while (next_ < lines_.size() && lines_[next_].time <= t) run_line(next_++);
    if (t > now()) session_.run_until(t);
}

std::optional<runtime::Ms> Replay::next_line_due() const {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_].time;
}

void Replay::seek(runtime::Ms t) {
    t = std::clamp<runtime::Ms>(t, 0, end_);
    // Snapshots at 0, 100 and 200 with t = 150 restore the one at 100, resume from its next line,
    // and run lines and ticks on to 150. A t before every snapshot uses the first.
    auto after = std::upper_bound(kept_.begin(), kept_.end(), t,
                                  [](runtime::Ms at, const Kept& kept) { return at < kept.at; });
    const Kept& from = after == kept_.begin() ? kept_.front() : *std::prev(after);
    session_.restore(from.snapshot);
    next_ = from.next;
    run_until(t);
}

Replay::Verdict Replay::verdict() const {
    Verdict verdict;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].expect) continue;
        ++verdict.expectations;
        // Only a non-empty message counts as a miss; the first one is kept for the verdict.
        if (!misses_[i] || misses_[i]->empty()) continue;
        if (++verdict.missed == 1) verdict.first_miss = *misses_[i];
    }
    return verdict;
}

}  // namespace replay
