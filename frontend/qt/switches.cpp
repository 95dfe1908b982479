#include "frontend/qt/switches.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace frontend {

std::int64_t computer_seed_switch() {
    bool named = false;
    qint64 seed = qEnvironmentVariable("BRAWLBO2_COMPUTER_SEED").toLongLong(&named);
    return named ? seed : QDateTime::currentMSecsSinceEpoch();
}

std::string record_switch() {
    return qgetenv("BRAWLBO2_RECORD").toStdString();
}

std::string clock_log_switch() {
    return qgetenv("BRAWLBO2_CLOCK_LOG").toStdString();
}

}  // namespace frontend
