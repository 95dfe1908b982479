// Where the players' controls are kept between runs: a file in the user's configuration folder
// (QSettings' INI file in the XDG folder: ~/.config/brawlbo2/controls.ini), written only once a
// player changes the controls. A file that is not there gives today's keys without a word; a
// damaged or hand-edited one is read as far as it is sound (controls_file.h), the rest keeps
// its defaults, and one line on standard error says what was left out.
#pragma once

#include <QString>

#include "frontend/controls/bindings.h"
#include "frontend/outside/complaints.h"

namespace frontend {

class ControlsStore {
public:
    // The file QSettings names for the user's controls.
    static QString default_path();
    explicit ControlsStore(QString path = default_path(),
                           outside::Complaints complaints = outside::Complaints())
        : path_(std::move(path)), complaints_(std::move(complaints)) {}

    const QString& path() const { return path_; }
    // The controls the file keeps; today's where it keeps none or is not there.
    controls::Bindings load() const;
    // Keeps the controls; says in one line when the file cannot be written.
    bool save(const controls::Bindings& bindings) const;

    // A controls file is a few hundred bytes; one much larger is no controls file.
    static constexpr qint64 kLargest = 64 * 1024;

private:
    QString path_;
    outside::Complaints complaints_;
};

}  // namespace frontend
