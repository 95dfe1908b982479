/*
 * Finds the folder for saved replays and writes a replay there as a new file. The folder comes
 * from the system's writable data location. Saving creates the folder and tries the timestamped
 * name, then "-2" up to "-99". A name that exists is skipped, and a failed write removes the file.
 */
#include "frontend/qt/replay_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace frontend {

QString replays_folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A missing or relative location gives an empty folder, which save_replay_file reports as an
    // error.
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) return {};
    return data + QStringLiteral("/brawlbo2/replays");
}

SavedReplay save_replay_file(const QString& folder, const std::string& text,
                             const QDateTime& when) {
    if (folder.isEmpty()) return {{}, "the system names no folder for the user's data"};
    if (!QDir().mkpath(folder)) {
        // This tells a path taken by a plain file apart from a folder that cannot be created.
        const QFileInfo info(folder);
        return {{},
                folder.toStdString() + (info.exists() && !info.isDir()
                                            ? ": it is not a folder"
                                            : ": the folder cannot be made")};
    }
    const QString stem = folder + '/' + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // A second save within the same second takes the next name; a few dozen is plenty.
    for (int n = 1; n <= 99; ++n) {
        const QString path =
            stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + kReplayExtension;
        QFile file(path);
        // NewOnly refuses a file that already exists, so only that case tries the next name; any
        // other failure ends the save.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) continue;
            return {{}, path.toStdString() + ": " + file.errorString().toStdString()};
        }
        const qint64 written = file.write(text.data(), qint64(text.size()));
        // The flush is checked too, so data that never left the buffer counts as a failed write.
        const bool whole = written == qint64(text.size()) && file.flush();
        // The error text is taken before close, which can change it.
        const std::string why = file.errorString().toStdString();
        file.close();
        if (!whole || file.error() != QFileDevice::NoError) {
            file.remove();  // no half replay is left behind
            return {{}, path.toStdString() + ": " + why};
        }
        return {path.toStdString(), {}};
    }
    return {{}, stem.toStdString() + ": every name for this second is taken"};
}

}  // namespace frontend
