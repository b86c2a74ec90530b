#pragma once
#include "core/BrowseModes.h"
#include "core/Job.h"
#include "db/Catalogue.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tlcore {

// The tree fill (FillTree), a job of the core under the design's name. It
// groups the songs (or takes the playlist titles or file types) of the
// catalogue it was given, reports whole percentages, hands the sorted group
// names on (childrenReady), then reads the whole catalogue again, since the
// groups of the next fill come from the catalogue as this one leaves it.
// The new catalogue is built here, off the GUI thread, and only swapped in
// by the session when the job has finished.
class selectModeThread final : public Job {
    Q_OBJECT
public:
    struct Input {
        BrowseMode mode = BrowseMode::Playlists;
        // Titles (mode 0), file types (mode 4) or songs (modes 1 to 3).
        std::shared_ptr<const tldb::Catalogue> catalogue;
        QString dbPath;  // read again at the end when there are groups
        // Read the playlist titles of dbPath first and group those (a device
        // just found, a restored database).
        bool readPlaylistNamesFirst = false;
    };

    explicit selectModeThread(Input input, QObject* parent = nullptr);

    const Input& input() const { return input_; }
    // Once finished: the catalogue as this fill leaves it; nullptr when it
    // left the one it was given as it was (no titles read, no groups).
    const std::shared_ptr<const tldb::Catalogue>& catalogue() const { return catalogue_; }
    // Once finished: whether there were groups and the tracks were read.
    bool catalogueRead() const { return catalogueRead_; }
    // Once failed: the playlist titles could not be read (the file is no
    // database we can walk), not the tracks after them.
    bool titlesUnreadable() const;
    // Once finished, when the titles were read first: why the writers refuse
    // this database; empty when they accept it (core/WriteRefusal.h).
    const QString& writeRefusal() const { return writeRefusal_; }

    // The group names of a mode, in the order met, as the fill adds them:
    // the given names for modes 0 and 4; for modes 1 to 3 each slot text once,
    // compared ignoring case with the first form met kept, and one empty
    // group when some song has an empty text. `progress` gets (done, count).
    static QStringList CollectGroups(BrowseMode mode, const QStringList& names,
                                     const std::vector<tldb::TSongInfo>& songs,
                                     const std::function<void(long long, long long)>& progress,
                                     const std::function<bool()>& cancelled);

    // Sorts group names with the user's locale collation (case-sensitive).
    static void SortGroups(QStringList& groups);

signals:
    // The sorted group names, before the catalogue is read.
    void childrenReady(const QStringList& children);

protected:
    void run(JobControl& control) override;

private:
    Input input_;
    std::shared_ptr<const tldb::Catalogue> catalogue_;
    bool catalogueRead_ = false;
    QString writeRefusal_;
};

}  // namespace tlcore
