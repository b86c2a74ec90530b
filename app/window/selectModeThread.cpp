/*
 * Runs one tree fill on a worker thread. It may first read the playlist titles from the database
 * file, then collects the group names for the browse mode from the given names or the shared song
 * records, sorts them by locale and emits them. When there are groups, it reads the whole
 * catalogue into result_ for the window to take after the thread ends. Progress and cancellation
 * arrive as callbacks, so the static CollectGroups and SortGroups also work without a thread.
 */
#include "app/window/selectModeThread.h"

#include "app/window/PercentProgress.h"
#include "db/CatalogueReaders.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

selectModeThread::selectModeThread(Input input, quint64 generation, QObject* parent)
    : QThread(parent), input_(std::move(input)), generation_(generation) {}

QStringList selectModeThread::CollectGroups(
    const Input& input, const std::function<void(long long, long long)>& progress,
    const std::function<bool()>& cancelled) {
    const std::optional<tldb::SongSlot> slot = ModeSlot(input.mode);
    QStringList groups;
    // Modes that group given names, and modes without a song slot, copy the names in order,
    // checking for cancellation before each one.
    if (input.mode == BrowseMode::Playlists || input.mode == BrowseMode::FileType || !slot) {
        const long long count = input.names.size();
        for (long long i = 0; i < count && !cancelled(); ++i) {
            groups.append(input.names[static_cast<qsizetype>(i)]);
            progress(i + 1, count);
        }
        return groups;
    }
    // No shared song records gives an empty group list.
    if (!input.songs) return groups;
    // Group texts compared whole, ignoring case; case-folded keys make the set.
    QSet<QString> seen;
    bool emptyAdded = false;
    const long long count = static_cast<long long>(input.songs->size());
    for (long long i = 0; i < count; ++i) {
        // Cancellation is polled only when i is a multiple of 1024 (0, 1024, 2048…), so the check
        // costs little on large libraries.
        if ((i & 0x3ff) == 0 && cancelled()) break;
        const QString& text = (*input.songs)[static_cast<std::size_t>(i)].Text(*slot);
        // Every empty text maps to a single empty group, placed where the first empty text was
        // met.
        if (text.isEmpty()) {
            if (!emptyAdded) {
                groups.append(QString());
                emptyAdded = true;
            }
        } else {
            // Example: "Abba" then "ABBA" fold to the same key, so only "Abba" is added.
            const QString key = text.toCaseFolded();
            if (!seen.contains(key)) {
                seen.insert(key);
                groups.append(text);
            }
        }
        progress(i + 1, count);
    }
    return groups;
}

void selectModeThread::SortGroups(QStringList& groups) {
    QCollator collator;  // the user's locale, letter case significant
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // A stable sort keeps names that the collator ranks equal in the order they were collected.
    std::stable_sort(groups.begin(), groups.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

void selectModeThread::run() {
    if (input_.readPlaylistNamesFirst) {
        QStringList names, ordinary;
        const tldb::DbStatus status = tldb::ReadPlaylistNames(input_.dbPath, names, ordinary);
        emit playlistNamesRead(names, ordinary, status.ok, status.userMessageKey);
        // On a failed read or no titles, the fill stops before any progress or childrenReady
        // signal.
        if (!status.ok || names.isEmpty()) return;
        input_.names = names;
    }
    PercentProgress percent([this](int value) { emit progress(value); });
    QStringList groups = CollectGroups(
        input_, [&percent](long long done, long long count) { percent.step(done, count); },
        [this] { return isInterruptionRequested(); });
    // An interrupted fill emits no groups and leaves result_.read false.
    if (isInterruptionRequested()) return;
    SortGroups(groups);
    emit childrenReady(groups);
    // With no groups the catalogue is not read, so result_.read stays false.
    if (groups.isEmpty() || isInterruptionRequested()) return;

    // The groups of the next fill come from the catalogue as this one leaves
    // it, so every fill that shows groups reads the tracks again.
    auto songs = std::make_shared<WindowCatalogue::SongRecords>();
    result_.status =
        tldb::ReadCatalogue(input_.dbPath, *songs, result_.songIds, result_.fileTypeNames);
    result_.songList = std::move(songs);
    // read is set even when status reports a failed read; the caller must check status.
    result_.read = true;
}
