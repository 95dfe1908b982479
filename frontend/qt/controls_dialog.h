// The controls dialog (F12, or the link on the select screen): both players' five actions with
// their keys and pad buttons. A click on one waits for the new key or button; a key or button
// that another action had is swapped with it, and the dialog says so at once; a key the front
// end keeps is refused in words. "Defaults" brings back today's keys. "Press both players'
// keys" shows which of the bound keys the keyboard reports held together: many keyboards
// cannot report three or four keys at once (they ghost), and a player learns it here.
//
// The game's clock stands while the dialog is open. The controls are kept (ControlsStore)
// when the dialog closes, if a player changed them.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>
#include <set>

#include "frontend/controls/bindings.h"
#include "frontend/qt/controls_store.h"
#include "frontend/qt/live_driver.h"

namespace frontend {

class ControlsDialog : public QDialog {
public:
    ControlsDialog(LiveDriver& driver, const ControlsStore& store, QWidget* parent = nullptr);
    ~ControlsDialog() override;

    // Opens the dialog (or raises it), the game's clock standing.
    void open_over(QWidget* window);

    // What a test or a player sees.
    QPushButton& key_button(controls::Slot slot);
    QPushButton& pad_button(controls::Slot slot);
    QPushButton& defaults_button() { return *defaults_; }
    QPushButton& ghost_button() { return *ghost_; }
    QString message() const { return message_->text(); }
    QString held_text() const { return held_->text(); }

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    struct Waiting {
        controls::Slot slot;
        bool pad;
    };
    void wait_for(controls::Slot slot, bool pad);
    void key_event(QKeyEvent& event);
    bool pad_event(std::optional<fighters::PlayerNo> player, pads::Button button, pads::Edge edge);
    void bind_key(int code);
    void bind_button(pads::Button button);
    void changed(const controls::Change& change, const QString& what);
    void say(const QString& text, bool bad = false);
    void show_bindings();
    void set_ghost_check(bool on);
    void show_held();

    LiveDriver& driver_;
    const ControlsStore& store_;
    controls::Bindings bindings_;
    controls::Bindings kept_;  // as the file (or today's keys) had them
    std::array<QPushButton*, 10> keys_{};
    std::array<QPushButton*, 10> pads_{};
    QPushButton* defaults_ = nullptr;
    QPushButton* ghost_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* ghost_panel_ = nullptr;
    std::array<QLabel*, 10> ghost_keys_{};
    QLabel* held_ = nullptr;
    std::optional<Waiting> waiting_;
    std::set<int> held_codes_;   // keys held now, as the keyboard reports them
    std::size_t most_held_ = 0;  // most bound keys held at once since the check began
    bool paused_by_us_ = false;
};

// The select screen's way to the controls: a small link in the window's corner, no element of
// the game's screen (scripts and pictures of the screen do not see it), that keeps to the
// corner as the window changes size.
QPushButton* add_controls_link(QWidget& window, std::function<void()> open);

}  // namespace frontend
