// Replay files the player saves (Ctrl+S): each a new file in the user's data folder,
// $XDG_DATA_HOME/brawlbo2/replays (~/.local/share/brawlbo2/replays), named from the date and
// time it was saved ("2026-12-13_20-15-30.brawlbo2"), never from anything read from outside. A
// file already there is never written over: the next free name is taken ("..._20-15-30-2").
// Nothing is made or written until a player saves.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <variant>

namespace frontend {

// The folder saved replays go to; empty where the system names no data folder.
QString replays_folder();

// What came of saving: the path written, or what went wrong in a few words.
struct SavedReplay {
    std::string path;
    std::string error;  // empty when saved
};

// Writes `text` as a new replay file in `folder` (made if it is not there), named from `when`.
SavedReplay save_replay_file(const QString& folder, const std::string& text, const QDateTime& when);

// The extension of replay files, which the desktop knows them by.
inline constexpr const char* kReplayExtension = ".brawlbo2";

}  // namespace frontend
