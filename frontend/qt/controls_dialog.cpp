/*
 * Lets both players rebind their keys and pad buttons. bindings_ is the working copy and kept_ the
 * last saved one. Clicking a cell sets waiting_, and the next key (through event and key_event) or
 * pad press (through the driver's on_pad_button hook and pad_event) binds to that cell. Each
 * change goes to the driver at once and is saved when the dialog closes. Opening the dialog pauses
 * a running game clock, and closing resumes it only if the dialog paused it. A check mode lights
 * the bound keys the keyboard reports as held. add_controls_link pins a link that opens the dialog
 * to a window's corner.
 */
#include "frontend/qt/controls_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "frontend/qt/key_codes.h"

namespace frontend {

namespace {

using controls::kActions;
using controls::kPlayers;
using controls::Slot;

std::size_t index_of(Slot slot) {
    // Player-major flattening: with five actions, the second player's third action is 1 * 5 + 2 =
    // 7. keys_, pads_ and ghost_keys_ all share this order.
    return std::size_t(slot.player) * kActions.size() + std::size_t(slot.action);
}

QString text(std::string_view s) {
    // A string_view need not end in a null, so its length is passed explicitly.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString slot_title(Slot slot) {
    // The player's title, "'s ", and then the action's title in lower case.
    return text(controls::player_title(slot.player)) + QStringLiteral("'s ") +
           text(controls::action_title(slot.action)).toLower();
}

QPushButton* flat_button(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Every key comes to the dialog, which binds it: no button takes Space, Enter or an arrow.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ControlsDialog::ControlsDialog(LiveDriver& driver, const ControlsStore& store, QWidget* parent)
    : QDialog(parent),
      driver_(driver),
      store_(store),
      bindings_(driver.bindings()),
      kept_(driver.bindings()) {
    setWindowTitle(QStringLiteral("Controls"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Click an action, then press its new key or pad button (Escape: keep "
                       "the old one). A key another action has is swapped with it."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    for (std::size_t p = 0; p < kPlayers.size(); ++p) {
        auto* title = new QLabel(
            QStringLiteral("<b>%1</b>").arg(text(controls::player_title(kPlayers[p]))), this);
        title->setAlignment(Qt::AlignCenter);
        // Column 0 holds the action names. Player p gets columns 1 + 2p (key) and 2 + 2p (pad),
        // and rows 0 and 1 are headings, so action a sits on row 2 + a.
        grid->addWidget(title, 0, 1 + 2 * int(p), 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Key"), this), 1, 1 + 2 * int(p),
                        Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Pad"), this), 1, 2 + 2 * int(p),
                        Qt::AlignCenter);
    }
    for (std::size_t a = 0; a < kActions.size(); ++a) {
        grid->addWidget(new QLabel(text(controls::action_title(kActions[a])), this), 2 + int(a), 0);
        for (std::size_t p = 0; p < kPlayers.size(); ++p) {
            Slot slot{kPlayers[p], kActions[a]};
            QPushButton* key = flat_button({}, this);
            QPushButton* pad = flat_button({}, this);
            key->setMinimumWidth(90);
            pad->setMinimumWidth(150);
            // The slot is captured by value, so each button keeps its own cell.
            connect(key, &QPushButton::clicked, this, [this, slot] { wait_for(slot, false); });
            connect(pad, &QPushButton::clicked, this, [this, slot] { wait_for(slot, true); });
            grid->addWidget(key, 2 + int(a), 1 + 2 * int(p));
            grid->addWidget(pad, 2 + int(a), 2 + 2 * int(p));
            keys_[index_of(slot)] = key;
            pads_[index_of(slot)] = pad;
        }
    }
    layout->addLayout(grid);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    // Keeps room for two lines of messages.
    message_->setMinimumHeight(2 * fontMetrics().height());
    layout->addWidget(message_);

    ghost_panel_ = new QWidget(this);
    auto* ghost_layout = new QVBoxLayout(ghost_panel_);
    ghost_layout->setContentsMargins(0, 0, 0, 0);
    auto* ghost_intro = new QLabel(
        QStringLiteral("Hold both players' keys together, as in a fight. A key lights up while "
                       "the keyboard reports it held; one that stays dark while others are held "
                       "is one this keyboard cannot report with them."),
        ghost_panel_);
    ghost_intro->setWordWrap(true);
    ghost_layout->addWidget(ghost_intro);
    auto* ghost_grid = new QGridLayout;
    for (std::size_t i = 0; i < ghost_keys_.size(); ++i) {
        auto* label = new QLabel(ghost_panel_);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(64);
        label->setFrameShape(QFrame::Box);
        // One row per player and one column per action, in index_of's order, so ghost_keys_[i]
        // matches slot i.
        ghost_grid->addWidget(label, int(i / kActions.size()), int(i % kActions.size()));
        ghost_keys_[i] = label;
    }
    ghost_layout->addLayout(ghost_grid);
    held_ = new QLabel(ghost_panel_);
    held_->setWordWrap(true);
    ghost_layout->addWidget(held_);
    ghost_panel_->hide();
    layout->addWidget(ghost_panel_);

    auto* buttons = new QHBoxLayout;
    ghost_ = flat_button(QStringLiteral("Press both players' keys"), this);
    ghost_->setCheckable(true);
    connect(ghost_, &QPushButton::clicked, this, [this](bool on) { set_ghost_check(on); });
    defaults_ = flat_button(QStringLiteral("Defaults"), this);
    // Defaults drop any wait and go to the driver at once. Like any other change, they are saved
    // only when the dialog closes.
    connect(defaults_, &QPushButton::clicked, this, [this] {
        waiting_.reset();
        bindings_.restore_defaults();
        driver_.set_bindings(bindings_);
        say(QStringLiteral("Today's keys and buttons are back."));
        show_bindings();
    });
    QPushButton* close = flat_button(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    buttons->addWidget(ghost_);
    buttons->addStretch();
    buttons->addWidget(defaults_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // While the hook is set, the driver offers pad buttons to the dialog, and a true result claims
    // the button. The destructor clears it so the driver never calls a destroyed dialog.
    driver_.on_pad_button = [this](std::optional<fighters::PlayerNo> player, pads::Button button,
                                   pads::Edge edge) { return pad_event(player, button, edge); };
    show_bindings();
}

ControlsDialog::~ControlsDialog() {
    driver_.on_pad_button = nullptr;
}

QPushButton& ControlsDialog::key_button(Slot slot) {
    return *keys_[index_of(slot)];
}

QPushButton& ControlsDialog::pad_button(Slot slot) {
    return *pads_[index_of(slot)];
}

void ControlsDialog::open_over(QWidget* window) {
    // Only a fresh opening reloads the bindings and clears the state; when the dialog is already
    // showing, it is just raised.
    if (!isVisible()) {
        bindings_ = kept_ = driver_.bindings();
        waiting_.reset();
        say({});
        show_bindings();
        // The fight waits while the players set their controls.
        paused_by_us_ = !driver_.game_clock().paused();
        if (paused_by_us_) driver_.pacer().set_paused(true);
        if (window) move(window->geometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    setFocus();
}

// accept and reject both end here, so the save and the unpause happen however the dialog is
// closed.
void ControlsDialog::done(int result) {
    waiting_.reset();
    set_ghost_check(false);
    // kept_ moves only when the save succeeds, so a failed save is tried again at the next close.
    if (bindings_ != kept_ && store_.save(bindings_)) kept_ = bindings_;
    if (paused_by_us_ && driver_.game_clock().paused()) driver_.pacer().set_paused(false);
    paused_by_us_ = false;
    QDialog::done(result);
}

// Key events are taken here before QDialog acts on them, and every key press and release is
// consumed.
bool ControlsDialog::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto& key = static_cast<QKeyEvent&>(*event);
            // Escape and F12 close the dialog unless it waits for a key or checks them.
            bool closes = key.key() == Qt::Key_F12 ||
                          (key.key() == Qt::Key_Escape && !waiting_ && !ghost_->isChecked());
            if (closes) {
                // Closes on the first press only. The release and any repeats are still swallowed.
                if (event->type() == QEvent::KeyPress && !key.isAutoRepeat()) reject();
                return true;
            }
            key_event(key);
            return true;
        }
        case QEvent::WindowDeactivate:
            // Keys let go elsewhere are not reported here.
            held_codes_.clear();
            if (ghost_->isChecked()) show_held();
            break;
        default:
            break;
    }
    return QDialog::event(event);
}

void ControlsDialog::key_event(QKeyEvent& event) {
    // Repeats are dropped so that a held key counts once.
    if (event.isAutoRepeat()) return;
    auto code = virtual_key_code(event.key(), event.modifiers());
    const bool press = event.type() == QEvent::KeyPress;
    // In check mode keys are only tracked, never bound. Escape is tracked first and then ends the
    // check.
    if (ghost_->isChecked() && code) {
        if (press)
            held_codes_.insert(*code);
        else
            held_codes_.erase(*code);
        show_held();
        if (event.key() == Qt::Key_Escape && press) set_ghost_check(false);
        return;
    }
    // Only a press binds, and only while waiting for a key rather than a pad button.
    if (!press || !waiting_ || waiting_->pad) return;
    if (event.key() == Qt::Key_Escape) {
        waiting_.reset();
        say(QStringLiteral("Nothing changed."));
        show_bindings();
        return;
    }
    // A key with no virtual code is refused, and the wait goes on.
    if (!code) {
        say(QStringLiteral("The game cannot tell that key apart: not taken."), true);
        return;
    }
    bind_key(*code);
}

bool ControlsDialog::pad_event(std::optional<fighters::PlayerNo>, pads::Button button,
                               pads::Edge edge) {
    // Returns false, leaving the button to the driver, when the dialog is hidden or not waiting
    // for a pad button.
    if (!isVisible() || !waiting_ || !waiting_->pad) return false;
    // The release is claimed too, so the game never sees half of the press.
    if (edge == pads::Edge::Press) bind_button(button);
    return true;  // the button was the dialog's
}

void ControlsDialog::wait_for(Slot slot, bool pad) {
    // Ends check mode so the coming key is bound, not just tracked.
    set_ghost_check(false);
    waiting_ = Waiting{slot, pad};
    show_bindings();
    say(pad ? QStringLiteral("Press a button on %1's pad for %2.")
                  .arg(text(controls::player_title(slot.player)), slot_title(slot))
            : QStringLiteral("Press a key for %1.").arg(slot_title(slot)));
}

void ControlsDialog::bind_key(int code) {
    // Called only while waiting_ holds a slot.
    Slot slot = waiting_->slot;
    controls::Change change = bindings_.bind_key(slot, code);
    changed(change, QStringLiteral("%1: %2").arg(
                        slot_title(slot), QString::fromStdString(controls::key_title(code))));
}

void ControlsDialog::bind_button(pads::Button button) {
    Slot slot = waiting_->slot;
    controls::Change change = bindings_.bind_button(slot, button);
    changed(change,
            QStringLiteral("%1: %2").arg(slot_title(slot), text(pads::button_name(button).shown)));
}

void ControlsDialog::changed(const controls::Change& change, const QString& what) {
    using Outcome = controls::Change::Outcome;
    // A refusal keeps waiting_ as it is.
    if (change.outcome == Outcome::Refused) {
        // Still waiting: the player may press another key.
        say(QString::fromStdString(change.why) + QStringLiteral(": not taken. Press another."),
            true);
        return;
    }
    waiting_.reset();
    // Applied at once, so the new binding works in the game before the dialog closes.
    driver_.set_bindings(bindings_);
    if (change.outcome == Outcome::Swapped)
        say(what + QStringLiteral(". ") + QString::fromStdString(change.why) + QStringLiteral("."));
    else
        say(what + QStringLiteral("."));
    show_bindings();
}

void ControlsDialog::say(const QString& words, bool bad) {
    // Bad messages show in dark red; an empty style sheet restores the default look.
    message_->setStyleSheet(bad ? QStringLiteral("color: #b00000") : QString());
    message_->setText(words);
}

void ControlsDialog::show_bindings() {
    for (fighters::PlayerNo player : kPlayers) {
        // names is in kActions' order, so names[a] belongs to action a.
        auto names = controls::binding_names(bindings_, player);
        for (std::size_t a = 0; a < kActions.size(); ++a) {
            Slot slot{player, kActions[a]};
            bool wait_key = waiting_ && waiting_->slot == slot && !waiting_->pad;
            bool wait_pad = waiting_ && waiting_->slot == slot && waiting_->pad;
            keys_[index_of(slot)]->setText(wait_key ? QStringLiteral("press a key")
                                                    : QString::fromStdString(names[a].key));
            pads_[index_of(slot)]->setText(wait_pad ? QStringLiteral("press a button")
                                                    : QString::fromStdString(names[a].button));
            // setDown shows the waiting cell as pressed.
            keys_[index_of(slot)]->setDown(wait_key);
            pads_[index_of(slot)]->setDown(wait_pad);
            ghost_keys_[index_of(slot)]->setText(QString::fromStdString(names[a].key));
        }
    }
    // Defaults is enabled only while some binding differs from the defaults.
    defaults_->setEnabled(!bindings_.is_default());
}

void ControlsDialog::set_ghost_check(bool on) {
    ghost_->setChecked(on);
    ghost_panel_->setVisible(on);
    // Held keys and the peak count are cleared both on entering and on leaving check mode.
    held_codes_.clear();
    most_held_ = 0;
    if (on) {
        waiting_.reset();
        show_bindings();
        say({});
        show_held();
    }
    // Resizes the dialog as the check panel appears or disappears.
    adjustSize();
}

void ControlsDialog::show_held() {
    std::size_t bound_held = 0;
    for (std::size_t i = 0; i < ghost_keys_.size(); ++i) {
        Slot slot{kPlayers[i / kActions.size()], kActions[i % kActions.size()]};
        // A cell lights when its slot's bound key is among the held codes. Held keys bound to no
        // slot are named below but not counted.
        bool held = held_codes_.contains(bindings_.key(slot));
        bound_held += held;
        ghost_keys_[i]->setStyleSheet(held ? QStringLiteral("background: #3c9a3c; color: white")
                                           : QString());
    }
    // The highest count of bound keys held at once since check mode began.
    most_held_ = std::max(most_held_, bound_held);
    QStringList names;
    for (int code : held_codes_) names << QString::fromStdString(controls::key_title(code));
    held_->setText(
        QStringLiteral("Held now: %1. Most of the players' keys held at once: %2.")
            .arg(names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(", ")))
            .arg(most_held_));
}

namespace {

// Keeps the link in its window's bottom right corner.
class CornerKeeper : public QObject {
public:
    // Parented to the link, so it is destroyed with the link. It watches the window for resizes.
    CornerKeeper(QWidget& window, QPushButton& link) : QObject(&link), link_(link) {
        window.installEventFilter(this);
        place(window);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) place(static_cast<QWidget&>(*watched));
        // Returns false, so the window still handles its own resize.
        return false;
    }

private:
    void place(QWidget& window) {
        // Resized first, so the width and height used for placing are current.
        link_.adjustSize();
        const int margin = 4;
        link_.move(window.width() - link_.width() - margin,
                   window.height() - link_.height() - margin);
    }
    QPushButton& link_;
};

}  // namespace

QPushButton* add_controls_link(QWidget& window, std::function<void()> open) {
    auto* link = new QPushButton(QStringLiteral("Controls (F12)"), &window);
    link->setFlat(true);
    link->setFocusPolicy(Qt::NoFocus);  // Tab goes through the game's controls alone
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(QStringLiteral("Keys and pad buttons of both players"));
    // The link is the context object, so the connection ends with the link.
    QObject::connect(link, &QPushButton::clicked, link, [open = std::move(open)] { open(); });
    new CornerKeeper(window, *link);
    // Shown explicitly, since a child added to a window that is already visible stays hidden until
    // shown. Raised so it sits above the window's other children.
    link->show();
    link->raise();
    return link;
}

}  // namespace frontend
