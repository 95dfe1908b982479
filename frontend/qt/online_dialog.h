// Ctrl+O: a small dialog to play online. Host (this machine's addresses and the port, for the
// friend who joins) or Join (the friend's address), the input delay and match mode. Starting
// opens the game anew online, as `--host`/`--join` do, and this window closes: an online game
// starts from a fresh game on both sides.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "frontend/online/router.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace frontend {

// This machine's IPv4 addresses, the loopback address last.
std::vector<std::string> own_addresses();

class OnlineDialog : public QDialog {
public:
    explicit OnlineDialog(QWidget* parent = nullptr);

    // The game's command line for what the dialog holds; empty when the address is wrong (the
    // dialog says why).
    QStringList arguments();
    // Called with the command line when the player starts.
    std::function<void(const QStringList&)> on_start;

    // The input delay until the round trip is measured, when the player leaves it to the game
    // (the spin box's 0): enough for a round trip of some 100 ms at 60 frames.
    static constexpr int kDefaultDelayMs = 60;

private:
    void show_choice();
    void ask_router();
    void router_answered();

    QButtonGroup* choice_;
    QLabel* addresses_;
    QLineEdit* address_;
    QSpinBox* port_;
    QSpinBox* delay_;
    QCheckBox* match_;
    QLabel* router_;
    QLabel* trouble_;
    std::future<online::RouterAnswer> router_answer_;  // while the router is asked
    QTimer router_poll_;
};

}  // namespace frontend
