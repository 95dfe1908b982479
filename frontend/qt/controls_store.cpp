#include "frontend/qt/controls_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "frontend/controls/controls_file.h"
#include "frontend/outside/escaped_text.h"

namespace frontend {

QString ControlsStore::default_path() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("brawlbo2"),
                     QStringLiteral("controls"))
        .fileName();
}

controls::Bindings ControlsStore::load() const {
    const std::string path = path_.toStdString();
    QFileInfo info(path_);
    if (!info.exists()) return {};
    auto refuse = [&](const std::string& why) {
        complaints_.say("controls file " + outside::quoted_path(path) + " " + why +
                        "; the controls are the defaults");
        return controls::Bindings();
    };
    // QSettings would read whatever the path holds to its end: a folder, a pipe or a device
    // is refused first, and so is a file far too large to be the controls.
    if (!info.isFile()) return refuse("is not a file");
    if (info.size() > kLargest)
        return refuse("is too large (" + std::to_string(info.size()) + " bytes)");
    if (!info.isReadable()) return refuse("cannot be read");
    QSettings settings(path_, QSettings::IniFormat);
    controls::Entries entries;
    for (const QString& name : settings.allKeys()) {
        QVariant value = settings.value(name);
        // A value with a comma in it comes back as a list: written again as it stood.
        QString text = value.canConvert<QStringList>() && value.typeId() == QMetaType::QStringList
                           ? value.toStringList().join(QLatin1Char(','))
                           : value.toString();
        entries.emplace_back(name.toStdString(), text.toStdString());
    }
    controls::Reading reading = controls::read_entries(entries);
    if (settings.status() == QSettings::FormatError)
        reading.faults.insert(reading.faults.begin(), "the file is damaged");
    if (std::string line = controls::faults_line(path, reading.faults); !line.empty())
        complaints_.say(line);
    return reading.bindings;
}

bool ControlsStore::save(const controls::Bindings& bindings) const {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings settings(path_, QSettings::IniFormat);
    settings.clear();
    for (const auto& [name, value] : controls::entries_of(bindings))
        settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    complaints_.say("cannot keep the controls in " + outside::quoted_path(path_.toStdString()) +
                    (settings.status() == QSettings::AccessError ? ": it cannot be written"
                                                                 : ": the file is damaged"));
    return false;
}

}  // namespace frontend
