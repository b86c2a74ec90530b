/*
 * Builds the catalogue for the next tree fill. run takes the playlist titles, either read fresh
 * from the database file or copied from the given catalogue, and collects the group names for the
 * mode. It sorts those names and posts them to the GUI thread through childrenReady. It then
 * either carries the old songs over or reads all tracks again into the new catalogue.
 * CollectGroups and SortGroups are static and need no job.
 */
#include "core/selectModeThread.h"

#include "core/CatalogueReads.h"
#include "core/WriteRefusal.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace tlcore {

selectModeThread::selectModeThread(Input input, QObject* parent)
    : Job(parent), input_(std::move(input)) {
    // A null catalogue becomes an empty one, so run can dereference it without a check.
    if (!input_.catalogue) input_.catalogue = std::make_shared<const tldb::Catalogue>();
}

QStringList selectModeThread::CollectGroups(
    BrowseMode mode, const QStringList& names, const std::vector<tldb::TSongInfo>& songs,
    const std::function<void(long long, long long)>& progress,
    const std::function<bool()>& cancelled) {
    const std::optional<tldb::SongSlot> slot = ModeSlot(mode);
    QStringList groups;
    // Playlist and file-type modes, and any mode without a song slot, list the given names
    // unchanged, one progress step each.
    if (mode == BrowseMode::Playlists || mode == BrowseMode::FileType || !slot) {
        const long long count = names.size();
        for (long long i = 0; i < count && !cancelled(); ++i) {
            groups.append(names[static_cast<qsizetype>(i)]);
            progress(i + 1, count);
        }
        return groups;
    }
    // Group texts compared whole, ignoring case; case-folded keys make the set.
    QSet<QString> seen;
    bool emptyAdded = false;
    const long long count = static_cast<long long>(songs.size());
    for (long long i = 0; i < count; ++i) {
        // Cancellation is polled only when the low ten bits of i are zero, so at songs 0, 1024,
        // 2048 and so on.
        if ((i & 0x3ff) == 0 && cancelled()) break;
        const QString& text = songs[static_cast<std::size_t>(i)].Text(*slot);
        if (text.isEmpty()) {
            if (!emptyAdded) {
                groups.append(QString());
                emptyAdded = true;
            }
        } else {
            // Folding the case makes "Rock" and "ROCK" one group, and the form met first is the
            // one kept.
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
    // stable_sort keeps names that the collator ranks equal in the order they were collected.
    std::stable_sort(groups.begin(), groups.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

void selectModeThread::run(JobControl& control) {
    const tldb::Catalogue& given = *input_.catalogue;
    auto next = std::make_shared<tldb::Catalogue>();
    DatabaseFile file(input_.dbPath);
    if (input_.readPlaylistNamesFirst) {
        SetTitles(*next, ReadTitlesOrRefuse(file));
        writeRefusal_ = DatabaseWriteRefusal(file);
    } else {
        CopyTitles(given, *next);
    }
    // File-type mode groups the given catalogue's names; the other modes use the titles just
    // placed in next, whether read or copied.
    const QStringList& names =
        input_.mode == BrowseMode::FileType ? given.FileTypeNames : next->PlaylistNames;
    QStringList groups = CollectGroups(
        input_.mode, names, given.SongList,
        [&control](long long done, long long count) { control.progress(done, count); },
        [&control] { return control.cancelled(); });
    // A cancelled fill posts no groups and leaves catalogue_ null.
    if (control.cancelled()) return;
    SortGroups(groups);
    // groups is captured by value, so the posted call owns its own copy.
    control.post([this, groups] { emit childrenReady(groups); });

    if (groups.isEmpty()) {
        // No groups, no read: the songs stay as they were, under new titles.
        if (!input_.readPlaylistNamesFirst) return;
        next->SongList = given.SongList;
        next->SongIds = given.SongIds;
        next->FileTypeNames = given.FileTypeNames;
        catalogue_ = std::move(next);
        return;
    }
    if (control.cancelled()) return;
    // A catalogue read that fails shows no part of what it read: the job
    // fails and the session keeps none of it.
    ReadTracksInto(file, *next);
    catalogue_ = std::move(next);
    catalogueRead_ = true;
}

bool selectModeThread::titlesUnreadable() const {
    return failure() && IsRefusedDatabase(*failure());
}

}  // namespace tlcore
