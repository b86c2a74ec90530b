#pragma once
#include "app/window/BrowseModes.h"
#include "app/window/WindowCatalogue.h"
#include "db/DbError.h"

#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

// The song list fill (FillSongList) off the GUI thread: picks the songs of one
// tree node, in the order of the song records, and reports whole percentages
// by queued signals. It never touches a widget; the window takes the rows
// when the thread has finished. One object per fill.
class ShowSelectSongThread final : public QThread {
    Q_OBJECT
public:
    struct Input {
        QString NodeText;  // the node whose songs are listed
        BrowseMode mode = BrowseMode::Playlists;
        std::shared_ptr<const WindowCatalogue::SongRecords> songs;
        QString dbPath;                      // read for the playlist's track ids (mode 0)
        bool ordinaryPlaylistShown = false;  // kept when no playlist has the title
    };

    struct Result {
        std::vector<int> rows;         // positions into `songs`
        QStringList playlistTrackIds;  // mode 0: sorted track ids of the playlist
        bool ordinaryPlaylistShown = false;
        tldb::DbStatus status;
    };

    ShowSelectSongThread(Input input, quint64 generation, QObject* parent = nullptr);

    quint64 generation() const { return generation_; }
    const Input& input() const { return input_; }
    const Result& result() const { return result_; }

    // The work itself, callable without a thread. `progress` gets (done, count).
    static Result SelectSongs(const Input& input,
                              const std::function<void(long long, long long)>& progress,
                              const std::function<bool()>& cancelled);

signals:
    void progress(int percent);

protected:
    void run() override;

private:
    Input input_;
    quint64 generation_;
    Result result_;
};
