#pragma once
// The song tools' writes as jobs of the core, started with
// LibrarySession::Start: the song information dialog's OK (optionally the
// MP3 file's tags, then the database, then the tracks read again) and a
// rating command (the database, then the song's record in memory).
#include "core/Job.h"
#include "db/Catalogue.h"
#include "edit/TSongInfoType.h"

#include <QString>

#include <memory>

namespace tlcore {

class SongInfoJob final : public Job {
    Q_OBJECT
public:
    struct Input {
        QString dbPath;
        QString trackIdText;
        tledit::TSongInfoType info;
        int rating = 0;
        // The song's MP3 file when its tags are to be written; empty: not.
        QString musicFile;
        // The catalogue shown now; its playlist titles stay, its tracks are read again.
        std::shared_ptr<const tldb::Catalogue> catalogue;
    };
    explicit SongInfoJob(Input input, QObject* parent = nullptr);

    const Input& input() const { return input_; }
    // Once finished: the catalogue with the song's new texts, size and rating.
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return catalogue_; }

protected:
    void run(JobControl& control) override;

private:
    Input input_;
    std::shared_ptr<const tldb::Catalogue> catalogue_;
};

class SongRatingJob final : public Job {
    Q_OBJECT
public:
    SongRatingJob(QString dbPath, QString trackIdText, int rating,
                  std::shared_ptr<const tldb::Catalogue> catalogue, QObject* parent = nullptr);

    // Once finished: the catalogue in which the song's record has the rating;
    // the database is not read again.
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return after_; }

protected:
    void run(JobControl& control) override;

private:
    QString dbPath_;
    QString trackIdText_;
    int rating_;
    std::shared_ptr<const tldb::Catalogue> before_;
    std::shared_ptr<const tldb::Catalogue> after_;
};

// A copy of `catalogue` in which the first song with the id has `rating`; the
// catalogue itself when no song has it.
std::shared_ptr<const tldb::Catalogue> WithSongRating(
    const std::shared_ptr<const tldb::Catalogue>& catalogue, const QString& trackIdText,
    int rating);

}  // namespace tlcore
