// Rebuilds a data folder as the disk would hold it after a power cut at the
// moment its client was killed, from the folder the kill left (everything
// the client wrote, as the page cache holds it) and the undo log the
// preloaded library wrote beside it (powercut.c).
#pragma once
#include <QString>

namespace Powercut {

enum class Mode {
    AllLost,    // every change after its file's or folder's last sync is undone
    PrefixKept, // and of those, the ones before a random point are kept
};

struct Rebuilt
{
    int records = 0;       // records read from the log
    int syncs = 0;         // syncs of files and folders
    int undoneData = 0;    // writes and truncates undone
    int undoneEntries = 0; // new entries, renames and removals undone
    int keptUnsynced = 0;  // unsynced changes kept (PrefixKept)
    [[nodiscard]] QString text() const;
};

// Replaces the content of 'dataDir' with what a power cut leaves; the log is
// 'logDir'/log. Throws std::runtime_error when the log cannot be read.
Rebuilt rebuild(const QString &dataDir, const QString &logDir, Mode mode, quint32 seed);

} // namespace Powercut
