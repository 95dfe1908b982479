/*
 * Builds the controls card's text from the key tables and the key-name function, finds the free
 * band where the card fits between a screen's own controls, and paints it there. The keys hint is
 * a single line on the battle screen, kept alive by one single-shot timer that first waits and
 * then steps its opacity down. text() is rebuilt on each paint and on each layout query, so names
 * set through set_key_names show at the next paint. front_end_rows_top repeats paint's vertical
 * steps, so the two must change together.
 */
#include "frontend/qt/controls_card.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <algorithm>
#include <utility>

#include "frontend/pads/pad_mapping.h"
#include "frontend/qt/fonts.h"
#include "frontend/qt/front_end_keys.h"
#include "frontend/qt/pixels.h"

namespace frontend {

using fighters::PlayerNo;

namespace {

const char* action_words(pads::Action action) {
    switch (action) {
        case pads::Action::WalkLeft:
            return "Walk left";
        case pads::Action::WalkRight:
            return "Walk right";
        case pads::Action::Punch:
            return "Punch";
        case pads::Action::Kick:
            return "Kick";
        case pads::Action::Block:
            return "Block";
        case pads::Action::Back:
            return "Back to the select screen";
        case pads::Action::Start:
            return "Done: to the fight";
    }
    // Reached only for a value outside the listed cases, which then gets no words.
    return "";
}

// The pads' buttons for an action, as the pads' table has them; the left stick walks too.
std::string pad_buttons(pads::Action action) {
    std::string names;
    for (const pads::ButtonBinding& b : pads::kPadButtons) {
        if (b.action != action) continue;
        if (!names.empty()) names += ", ";
        names += pads::button_name(b.button);
    }
    // The stick comes after any buttons: with no button the cell reads "left stick", with buttons
    // their names are followed by ", left stick".
    if (pads::is_walk(action)) names += names.empty() ? "left stick" : ", left stick";
    return names;
}

std::string front_end_key_name(const FrontEndKey& key) {
    QKeyCombination combination(Qt::KeyboardModifiers(key.modifiers), key.key);
    // NativeText gives the modifier names the running platform uses.
    return QKeySequence(combination).toString(QKeySequence::NativeText).toStdString();
}

// Layout, in pixels of the screen at its normal size.
constexpr int kMargin = 10;
// Upper bounds only: area shrinks the card below these to fit the client and the free band.
constexpr int kMostWidth = 575;
constexpr int kMostHeight = 400;
constexpr int kTitleHeight = 20;
constexpr int kRowHeight = 14;
constexpr int kFrontEndRowHeight = 13;
constexpr int kTextPixels = 11;
constexpr int kTitlePixels = 14;

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kCardColour(255, 250, 228);  // opaque: Qt fills a translucent shape on threads

QFont card_font(int pixels, bool bold) {
    QFont font = control_font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

std::string game_key_name(PlayerNo player, movement::Action action) {
    return runtime::key_name(movement::key_for(player, action));
}

ControlsCard::ControlsCard(GameKeyNames names) : names_(std::move(names)) {}

void ControlsCard::set_key_names(GameKeyNames names) {
    names_ = std::move(names);
}

ControlsCard::Text ControlsCard::text() const {
    Text text;
    // One row per movement action with both players' key names from names_. Then Back and Start,
    // which only pads have, so their key cells stay empty.
    for (movement::Action action : movement::kActions) {
        pads::Action input = pads::action_of(action);
        text.rows.push_back(Row{action_words(input),
                                {names_(PlayerNo::One, action), names_(PlayerNo::Two, action)},
                                pad_buttons(input)});
    }
    for (pads::Action input : {pads::Action::Back, pads::Action::Start})
        text.rows.push_back(Row{action_words(input), {"", ""}, pad_buttons(input)});
    // One row a command, its keys in the table's order.
    for (const FrontEndKey& key : kFrontEndKeys) {
        std::string name = front_end_key_name(key);
        if (key.when == Whenever::InFullScreen) name += " (full screen)";
        // A command with several keys gets a single row: the row is found by the command's words
        // and each later key is appended, as in "F11, Alt+Return".
        auto same = std::find_if(
            text.front_end.begin(), text.front_end.end(),
            [&](const FrontEndRow& row) { return row.what == command_words(key.command); });
        if (same == text.front_end.end())
            text.front_end.push_back(FrontEndRow{name, command_words(key.command)});
        else
            same->keys += ", " + name;
    }
    return text;
}

runtime::Rect ControlsCard::area(const runtime::Screen& screen) {
    // The screen's buttons and key box are windows of their own, drawn over anything the
    // window paints: the card lies in the tallest band of rows between them.
    QSize client = client_size(screen.design());
    std::vector<std::pair<int, int>> taken;  // the controls' rows of pixels, top and past bottom
    for (const auto& element : screen.elements()) {
        if (!element->is_control()) continue;
        QRect r = pixel_rect(element->bounds());
        taken.emplace_back(r.top(), r.bottom() + 1);
    }
    // Sorted by top, the controls can be swept once from top to bottom. free_from keeps the lowest
    // bottom seen so far, so overlapping controls never leave a false gap.
    std::sort(taken.begin(), taken.end());
    // best starts at -1 so that the first band is taken even if it is empty.
    int band_top = 0, band_bottom = client.height(), free_from = 0, best = -1;
    auto consider = [&](int from, int to) {
        // Strictly greater, so on a tie the higher band wins.
        if (to - from <= best) return;
        best = to - from;
        band_top = from;
        band_bottom = to;
    };
    for (auto [top, bottom] : taken) {
        // Clipped at the client's height, because a control may reach below it. Example: height
        // 400 and controls on rows 100–130 and 300–320 give bands of 100, 170 and 80, so the card
        // goes in 130–300.
        consider(free_from, std::min(top, client.height()));
        free_from = std::max(free_from, bottom);
    }
    consider(free_from, client.height());
    int width = std::min(kMostWidth, client.width() - 2 * 8);
    // In that example the height is min(400, 170 - 8) = 162, and the top is 130 + (170 - 162) / 2
    // = 134, centred in the band with 4 pixels above and below.
    int height = std::min(kMostHeight, band_bottom - band_top - 2 * 4);
    int left = (client.width() - width) / 2;
    int top = band_top + (band_bottom - band_top - height) / 2;
    // The pixel layout is scaled back to twips, which pixel_rect turns into pixels again when
    // painting.
    constexpr int k = runtime::kTwipsPerPixel;
    return {left * k, top * k, width * k, height * k};
}

namespace {

// Where the front end's rows begin on a card, in pixels: below the title, the players' rows and
// the line, as paint lays them out.
int front_end_rows_top(const QRect& card, std::size_t player_rows) {
    // The same steps paint takes: 6 of padding, the title, 4, the heading row, 2, each player row,
    // 8 before the line, 6 after it, the "game's own keys" heading, then 2.
    return card.top() + 6 + kTitleHeight + 4 + kRowHeight + 2 + int(player_rows) * kRowHeight + 8 +
           6 + kRowHeight + 2;
}

}  // namespace

int ControlsCard::front_end_per_column() const {
    // Half the rows, rounded up: 7 rows give 4 per column. It is never less than 1, so an empty
    // list still gives 1.
    return std::max(1, int(text().front_end.size() + 1) / 2);
}

int ControlsCard::front_end_room(const runtime::Screen& screen) const {
    const QRect card = pixel_rect(area(screen));
    // Integer division counts only whole rows that fit above the card's bottom.
    return (card.bottom() - front_end_rows_top(card, text().rows.size())) / kFrontEndRowHeight;
}

void ControlsCard::paint(QPainter& painter, const runtime::Screen& screen) const {
    if (!on_) return;
    const QRect card = pixel_rect(area(screen));
    const Text words = text();
    const QFont plain = card_font(kTextPixels, false), bold = card_font(kTextPixels, true);
    auto write = [&](const QRect& box, const std::string& what, const QFont& font,
                     Qt::Alignment align = Qt::AlignLeft) {
        painter.setFont(font);
        painter.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(what));
    };

    painter.save();
    painter.setPen(QPen(kNavy, 1));
    painter.setBrush(kCardColour);
    // Shrunk by one pixel so the 1-pixel border stays inside the card's rectangle.
    painter.drawRect(card.adjusted(0, 0, -1, -1));
    painter.setPen(kNavy);
    const int left = card.left() + kMargin, right = card.right() - kMargin;
    int y = card.top() + 6;
    write(QRect(left, y, right - left, kTitleHeight), "Keys and buttons",
          card_font(kTitlePixels, true));
    // The same box as the title, aligned right, so both texts share one line.
    write(QRect(left, y, right - left, kTitleHeight), "F4 closes this card", plain, Qt::AlignRight);
    y += kTitleHeight + 4;

    // The players' actions: what, player 1's key, player 2's key, the pads' buttons.
    const int width = right - left;
    // Columns begin at 0, 30, 44 and 58 percent of the inner width. A width of 555 gives offsets
    // 0, 166, 244 and 321.
    const std::array<int, 4> column = {left, left + width * 30 / 100, left + width * 44 / 100,
                                       left + width * 58 / 100};
    const std::array<const char*, 4> heading = {"", "Player 1", "Player 2", "Pads"};
    for (std::size_t c = 0; c < column.size(); ++c)
        write(QRect(column[c], y, width, kRowHeight), heading[c], bold);
    y += kRowHeight + 2;
    for (const Row& row : words.rows) {
        // Each cell stops 4 pixels short of the next column, so neighbouring texts never touch.
        write(QRect(column[0], y, column[1] - column[0] - 4, kRowHeight), row.what, plain);
        write(QRect(column[1], y, column[2] - column[1] - 4, kRowHeight), row.players[0], bold);
        write(QRect(column[2], y, column[3] - column[2] - 4, kRowHeight), row.players[1], bold);
        write(QRect(column[3], y, right - column[3], kRowHeight), row.pads, plain);
        y += kRowHeight;
    }
    y += 8;
    painter.drawLine(left, y, right, y);
    y += 6;

    // The front end's keys in two columns, filled top to bottom.
    write(QRect(left, y, width, kRowHeight), "The game's own keys", bold);
    y += kRowHeight + 2;
    const int rows_per_column = front_end_per_column();
    const int half = width / 2;
    const QFontMetrics bold_metrics(bold), plain_metrics(plain);
    for (int col = 0; col < 2; ++col) {
        // The keys as wide as the widest of the column, the words in what is left.
        std::size_t first = std::size_t(col * rows_per_column);
        // The second column starts where the first ends. end is clipped to the list, so the second
        // column may be shorter or empty.
        std::size_t end = std::min(words.front_end.size(), first + std::size_t(rows_per_column));
        int key_width = 0;
        for (std::size_t i = first; i < end; ++i)
            key_width = std::max(key_width, bold_metrics.horizontalAdvance(
                                                QString::fromStdString(words.front_end[i].keys)));
        // 8 pixels of padding on the widest key, but never more than 60 percent of the half-width,
        // so the descriptions keep room.
        key_width = std::min(key_width + 8, half * 6 / 10);
        const int x = left + col * half, words_width = half - key_width - 8;
        for (std::size_t i = first; i < end; ++i) {
            int top = y + int(i - first) * kFrontEndRowHeight;
            // A row that would cross the card's bottom ends its column. front_end_room gives the
            // same count ahead of time.
            if (top + kFrontEndRowHeight > card.bottom()) break;
            QString keys = bold_metrics.elidedText(QString::fromStdString(words.front_end[i].keys),
                                                   Qt::ElideRight, key_width - 6);
            QString what = plain_metrics.elidedText(QString::fromStdString(words.front_end[i].what),
                                                    Qt::ElideRight, words_width);
            write(QRect(x, top, key_width, kFrontEndRowHeight), keys.toStdString(), bold);
            write(QRect(x + key_width, top, words_width, kFrontEndRowHeight), what.toStdString(),
                  plain);
        }
    }
    painter.restore();
}

// ---- The hint ----------------------------------------------------------------------------------

namespace {

// In the battle screen's sky, above the fighters and under the training view's strip.
constexpr runtime::Rect kHintArea = {2400, 3600, 6075, 330};
constexpr int kHintPixels = 14;

}  // namespace

// The same single-shot timer times both the shown period and each fade step, and every timeout
// runs step().
KeysHint::KeysHint(ScreenWindow& battle) : battle_(battle) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
}

std::string KeysHint::line() {
    for (const FrontEndKey& key : kFrontEndKeys)
        if (key.command == Command::ControlsCard)
            return front_end_key_name(key) + ": the keys of both players, the pads and the game";
    return {};
}

runtime::Rect KeysHint::area() {
    return kHintArea;
}

// Restarts at full opacity and schedules the first fade step after kShownMs. Only the hint's area
// is repainted.
void KeysHint::start() {
    opacity_ = 1;
    fading_ = false;
    timer_.start(kShownMs);
    battle_.repaint_area(kHintArea);
}

void KeysHint::fade() {
    // Ignored while already fading or once gone. Otherwise a zero-delay start replaces the pending
    // shown period, so fading begins on the next turn of the event loop.
    if (fading_ || opacity_ <= 0) return;
    fading_ = true;
    timer_.start(0);
}

void KeysHint::step() {
    // Set here as well, so a fade that began when the shown period ran out also makes later fade()
    // calls do nothing.
    fading_ = true;
    // Each step removes an eighth: 8 steps of 80 ms take about 640 ms from full to gone.
    opacity_ = std::max(0.0, opacity_ - 1.0 / kFadeSteps);
    // Subtracting 1/8 eight times can leave a rounding remainder; forcing it to zero ends the
    // steps and makes showing() false.
    if (opacity_ < 1e-9) opacity_ = 0;
    battle_.repaint_area(kHintArea);
    // The timer is re-armed only while some opacity is left, so a faded hint asks for no more
    // repaints.
    if (opacity_ > 0) timer_.start(kFadeStepMs);
}

void KeysHint::paint(QPainter& painter) const {
    if (opacity_ <= 0) return;
    QRect where = pixel_rect(kHintArea);
    painter.save();
    painter.setOpacity(opacity_);
    painter.setFont(card_font(kHintPixels, true));
    painter.setPen(kNavy);
    // The line is read from the key table on every paint.
    painter.drawText(where, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(line()));
    painter.restore();
}

}  // namespace frontend
