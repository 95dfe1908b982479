#include "frontend/qt/display_check.h"

#include <unistd.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <utility>

namespace frontend {

namespace {

const char* g_program_name = "brawlbo2";
QtMessageHandler g_previous_handler = nullptr;
// Qt's warnings while it opens the platform; the first one says best what went wrong
// ("could not connect to display :1"), better than the fatal message that follows it.
QStringList g_held_messages;

void end_on_fatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        g_held_messages.append(message);
        return;
    }
    QString reason = g_held_messages.isEmpty() ? message : g_held_messages.first();
    reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "%s: cannot open a window: %s\n", g_program_name,
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

std::optional<std::string> why_no_window() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return std::nullopt;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display (set DISPLAY, or install the package xvfb and run under xvfb-run)";
}

FatalMessagesEndQuietly::FatalMessagesEndQuietly(const char* program_name) {
    g_program_name = program_name;
    g_previous_handler = qInstallMessageHandler(end_on_fatal);
}

FatalMessagesEndQuietly::~FatalMessagesEndQuietly() {
    qInstallMessageHandler(g_previous_handler);
    // The platform opened after all: the held messages go out as usual.
    for (const QString& message : std::exchange(g_held_messages, {}))
        qWarning("%s", qPrintable(message));
}

}  // namespace frontend
