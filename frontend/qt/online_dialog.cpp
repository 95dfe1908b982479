/*
 * Builds the Ctrl+O dialog and turns its fields into the game's command line. own_addresses feeds
 * the Host side's label. Pressing Start runs arguments(), which either fills trouble_ and leaves
 * the dialog open, or returns arguments that are handed to on_start after the dialog is accepted.
 * Choosing Host asks the router off the window's thread through a std::future. A 100 ms timer
 * polls that future in router_answered until it is ready, then puts the answer in router_'s label.
 */
#include "frontend/qt/online_dialog.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <chrono>

#include "frontend/online/address.h"
#include "frontend/outside/command_line.h"

namespace frontend {

std::vector<std::string> own_addresses() {
    std::vector<std::string> found, loopback;
    ifaddrs* list = nullptr;
    // When the interfaces cannot be read, the list is empty and the dialog shows "no address
    // found".
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address, and those that are not IPv4, are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text)) continue;
        (ntohl(ip->sin_addr.s_addr) >> 24 == 127 ? loopback : found).emplace_back(text);
    }
    freeifaddrs(list);
    found.insert(found.end(), loopback.begin(), loopback.end());
    return found;
}

OnlineDialog::OnlineDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Play online");
    auto* layout = new QVBoxLayout(this);
    auto* host = new QRadioButton("Host: wait for a friend to join");
    auto* join = new QRadioButton("Join a friend's game");
    choice_ = new QButtonGroup(this);
    choice_->addButton(host, 0);
    choice_->addButton(join, 1);
    host->setChecked(true);
    layout->addWidget(host);
    std::string shown;
    for (const std::string& address : own_addresses())
        shown += (shown.empty() ? "" : ", ") + address;
    addresses_ = new QLabel(QString::fromStdString(
        "This machine: " + (shown.empty() ? std::string("no address found") : shown)));
    addresses_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(addresses_);
    router_ = new QLabel;
    router_->setWordWrap(true);
    router_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(router_);
    layout->addWidget(join);
    auto* form = new QFormLayout;
    address_ = new QLineEdit;
    address_->setPlaceholderText("192.168.1.20 or a name");
    address_->setMaxLength(int(outside::kLongestAddress));
    form->addRow("Address:", address_);
    port_ = new QSpinBox;
    port_->setRange(outside::kLowestPort, outside::kHighestPort);
    port_->setValue(online::kDefaultPort);
    form->addRow("Port:", port_);
    delay_ = new QSpinBox;
    // 0 leaves the delay to the game: it follows the round trip it measures.
    delay_->setRange(0, outside::kMostDelayMs);
    delay_->setSpecialValueText("By the round trip");
    delay_->setValue(0);
    delay_->setSuffix(" ms");
    form->addRow("Input delay:", delay_);
    match_ = new QCheckBox("Match: both sides play rounds to a winner (the host chooses)");
    form->addRow(match_);
    layout->addLayout(form);
    trouble_ = new QLabel;
    trouble_->setStyleSheet("color: #a00000");
    layout->addWidget(trouble_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("Start");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty list means the address was refused; trouble_ says why and the dialog stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        QStringList args = arguments();
        if (args.isEmpty()) return;
        accept();
        if (on_start) on_start(args);
    });
    connect(choice_, &QButtonGroup::idClicked, this, [this] { show_choice(); });
    // A port change asks the router again only when no question is pending and Host is chosen. The
    // answer's text names the port.
    connect(port_, &QSpinBox::valueChanged, this, [this] {
        if (!router_answer_.valid() && choice_->checkedId() == 0) ask_router();
    });
    router_poll_.setInterval(100);
    connect(&router_poll_, &QTimer::timeout, this, [this] { router_answered(); });
    show_choice();
}

void OnlineDialog::show_choice() {
    const bool joining = choice_->checkedId() == 1;
    address_->setEnabled(joining);
    addresses_->setEnabled(!joining);
    router_->setEnabled(!joining);
    match_->setEnabled(!joining);
    // Only the host's match choice counts, so joining clears the box.
    if (joining) match_->setChecked(false);
    trouble_->clear();
    // Hosting asked for: the router is asked for the outside address to give a friend.
    if (!joining && router_->text().isEmpty()) ask_router();
}

void OnlineDialog::ask_router() {
    router_->setText("Asking the router (UPnP) for this network's outside address...");
    router_answer_ = std::async(std::launch::async, [] { return online::ask_router(); });
    router_poll_.start();
}

void OnlineDialog::router_answered() {
    // wait_for with zero seconds never blocks; the timer simply checks again 100 ms later.
    if (!router_answer_.valid() ||
        router_answer_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    router_poll_.stop();
    // get() leaves the future invalid, which lets a later port change ask again.
    const online::RouterAnswer answer = router_answer_.get();
    // The spin box's port at the moment the answer arrives, which may differ from the port when
    // the question was asked.
    const std::string port = "UDP port " + std::to_string(port_->value());
    std::string text;
    if (!answer.outside_address.empty())
        text = "Outside address, for a friend beyond this network: " + answer.outside_address +
               " (the game asks the router to open " + port + " when it starts)";
    else
        text = "No outside address: " + answer.why + ". To play beyond this network, forward " +
               port + " to this machine by hand.";
    router_->setText(QString::fromStdString(text));
}

QStringList OnlineDialog::arguments() {
    QStringList args;
    const QString port = QString::number(port_->value());
    if (choice_->checkedId() == 1) {
        auto address = online::address_of(address_->text().trimmed().toStdString());
        if (!address) {
            trouble_->setText(QString::fromStdString("The address " + address.why()));
            return {};
        }
        const bool port_given = address_->text().contains(':');
        args << "--join"
             << QString::fromStdString(address->host) + ":" +
                    (port_given ? QString::number(address->port) : port);
    } else {
        args << "--host" << port;
    }
    // A delay of 0 leaves out --delay, so the game follows the round trip.
    if (delay_->value() > 0) args << "--delay" << QString::number(delay_->value());
    // The box is also checked against the choice, because only the host sends --match.
    if (match_->isChecked() && choice_->checkedId() == 0) args << "--match";
    return args;
}

}  // namespace frontend
