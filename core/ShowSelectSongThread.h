#pragma once
#include "core/BrowseModes.h"
#include "core/Job.h"
#include "db/Catalogue.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tlcore {

// The song list fill (FillSongList), a job of the core under the design's
// name: picks the songs of one tree node, in the order of the song records,
// and reports whole percentages. The rows are read on the GUI thread once it
// has finished. A playlist's track ids that cannot be read fail the job, and
// no row is listed.
class ShowSelectSongThread final : public Job {
    Q_OBJECT
public:
    struct Input {
        QString NodeText;  // the node whose songs are listed
        BrowseMode mode = BrowseMode::Playlists;
        std::shared_ptr<const tldb::Catalogue> catalogue;
        QString dbPath;                      // read for the playlist's track ids (mode 0)
        bool ordinaryPlaylistShown = false;  // kept when no playlist has the title
    };

    struct Result {
        std::vector<int> rows;         // positions into the catalogue's SongList
        QStringList playlistTrackIds;  // mode 0: sorted track ids of the playlist
        bool ordinaryPlaylistShown = false;
    };

    explicit ShowSelectSongThread(Input input, QObject* parent = nullptr);

    const Input& input() const { return input_; }
    const Result& result() const { return result_; }

    // The work itself, callable without a thread: the songs of `input` whose
    // playlist holds them (mode 0, `trackIds` sorted) or whose slot text
    // matches the node. `progress` gets (done, count).
    static std::vector<int> SelectSongs(const Input& input, const QStringList& trackIds,
                                        const std::function<void(long long, long long)>& progress,
                                        const std::function<bool()>& cancelled);

protected:
    void run(JobControl& control) override;

private:
    Input input_;
    Result result_;
};

}  // namespace tlcore
