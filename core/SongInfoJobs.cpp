/*
 * Writes one song's edits and works out the catalogue shown afterwards. SongInfoJob writes the
 * database, and the MP3 tags too when a music file is given, then rereads the tracks.
 * SongRatingJob writes the rating and patches a copy in memory through WithSongRating.
 */
#include "core/SongInfoJobs.h"

#include "core/CatalogueReads.h"
#include "edit/RewriteSongInfo.h"
#include "edit/RewriteSongInfoWithTags.h"
#include "edit/SetSongRating.h"

#include <algorithm>

namespace tlcore {

SongInfoJob::SongInfoJob(Input input, QObject* parent) : Job(parent), input_(std::move(input)) {}

void SongInfoJob::run(JobControl&) {
    const Input& in = input_;
    if (in.musicFile.isEmpty()) {
        ThrowIfFailed(tledit::RewriteSongInfo(in.dbPath, in.trackIdText, in.info, in.rating));
    } else {
        ThrowIfFailed(tledit::RewriteSongInfoWithTags(in.dbPath, in.trackIdText, in.info, in.rating,
                                                      in.musicFile));
    }
    // A null catalogue is reread against an empty one; this line is reached only when the write
    // above did not throw.
    catalogue_ = RereadTracks(in.dbPath, in.catalogue ? *in.catalogue : tldb::Catalogue());
}

SongRatingJob::SongRatingJob(QString dbPath, QString trackIdText, int rating,
                             std::shared_ptr<const tldb::Catalogue> catalogue, QObject* parent)
    : Job(parent),
      dbPath_(std::move(dbPath)),
      trackIdText_(std::move(trackIdText)),
      rating_(rating),
      before_(std::move(catalogue)) {}

void SongRatingJob::run(JobControl&) {
    ThrowIfFailed(tledit::SetSongRating(dbPath_, trackIdText_, rating_));
    // Patches before_ instead of rereading the file; a null before_ leaves after_ null.
    after_ = WithSongRating(before_, trackIdText_, rating_);
}

std::shared_ptr<const tldb::Catalogue> WithSongRating(
    const std::shared_ptr<const tldb::Catalogue>& catalogue, const QString& trackIdText,
    int rating) {
    if (!catalogue) return catalogue;
    const auto& songs = catalogue->SongList;
    const auto song = std::find_if(songs.begin(), songs.end(), [&](const tldb::TSongInfo& s) {
        return s.TrackIdText() == trackIdText;
    });
    if (song == songs.end()) return catalogue;
    // The catalogue is const and shared, so the change goes into a copy and the given pointer
    // stays as it was.
    auto changed = std::make_shared<tldb::Catalogue>(*catalogue);
    changed->SongList[std::size_t(song - songs.begin())].Rating = quint8(rating);
    return changed;
}

}  // namespace tlcore
