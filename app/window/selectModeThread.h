#pragma once
#include "app/window/BrowseModes.h"
#include "app/window/WindowCatalogue.h"
#include "db/DbError.h"

#include <QStringList>
#include <QThread>

#include <memory>

// The tree fill (FillTree) off the GUI thread. It never touches a widget: it
// groups what it was given, reports whole percentages and the sorted group
// names by queued signals, then reads the whole catalogue into lists of its
// own. The window swaps those in when the thread has finished. It may
// read the playlist titles first (playlistNamesRead). One object per
// fill; the window sets and clears the busy flag around it.
class selectModeThread final : public QThread {
    Q_OBJECT
public:
    struct Input {
        BrowseMode mode = BrowseMode::Playlists;
        QStringList names;  // the playlist titles (mode 0) or the file types (mode 4)
        std::shared_ptr<const WindowCatalogue::SongRecords> songs;  // modes 1 to 3
        QString dbPath;  // read again at the end when there are groups
        // Read the playlist titles of dbPath first and group those (a device
        // just found, a restored database): a large file is then read off
        // the GUI thread too.
        bool readPlaylistNamesFirst = false;
    };

    // What the final catalogue read produced; valid once the thread finished.
    struct CatalogueResult {
        bool read = false;  // false: no groups, the catalogue was not read
        tldb::DbStatus status;
        std::shared_ptr<const WindowCatalogue::SongRecords> songList;
        QStringList songIds;
        QStringList fileTypeNames;
    };

    selectModeThread(Input input, quint64 generation, QObject* parent = nullptr);

    quint64 generation() const { return generation_; }
    const CatalogueResult& result() const { return result_; }

    // The group names of a mode, in the order met, as the fill adds them:
    // the given names for modes 0 and 4; for modes 1 to 3 each slot text once,
    // compared ignoring case with the first form met kept, and one empty
    // group when some song has an empty text. `progress` gets (done, count).
    static QStringList CollectGroups(const Input& input,
                                     const std::function<void(long long, long long)>& progress,
                                     const std::function<bool()>& cancelled);

    // Sorts group names with the user's locale collation (case-sensitive).
    static void SortGroups(QStringList& groups);

signals:
    // The titles read first; on failure `ok` is false and the fill ends.
    void playlistNamesRead(const QStringList& playlistNames, const QStringList& ordinaryPlaylists,
                           bool ok, const QString& userMessageKey);
    void progress(int percent);
    void childrenReady(const QStringList& children);

protected:
    void run() override;

private:
    Input input_;
    quint64 generation_;
    CatalogueResult result_;
};
