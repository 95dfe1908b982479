/*
 * Reads the computer players' seed switch, falling back to the clock's milliseconds since the
 * epoch.
 */
#include "frontend/qt/switches.h"

#include <QDateTime>

#include "frontend/outside/switches.h"

namespace frontend {

std::int64_t computer_seed_switch() {
    if (auto seed = outside::Switches().computer_seed()) return *seed;
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace frontend
