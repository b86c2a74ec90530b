/*
 * Converts a database parsed by libgpod into the plain GpodDatabase description used by the tests.
 * ParseWithGpod clears the output, parses the file with itdb_parse_file and holds the result in a
 * unique_ptr whose deleter calls itdb_free, so the parsed database is released on every return
 * path. It then summarises each track in libgpod's track list order, and each playlist in its
 * playlist order. A playlist's members are stored as the ids of the Itdb_Track each list node
 * points to, so they match GpodTrack::id. On failure it returns libgpod's message, or a fixed text
 * when no GError was set.
 */
#include "tests/interop/support/GpodReader.h"

#include <gpod/itdb.h>

#include <memory>

namespace gpodtest {
namespace {

// Lets unique_ptr release the whole parsed database with itdb_free once ParseWithGpod returns,
// including the early return on a parse error.
struct ItdbDeleter {
    void operator()(Itdb_iTunesDB* itdb) const { itdb_free(itdb); }
};

// libgpod leaves absent texts as NULL. They become a null QString, which isEmpty() reports as
// empty, just like a text the file holds empty.
QString FromGpod(const gchar* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Fills the summary field by field from libgpod's track. Times are taken as the time_t values
// libgpod already converted.
GpodTrack SummariseTrack(const Itdb_Track* track) {
    GpodTrack summary;
    summary.id = track->id;
    summary.title = FromGpod(track->title);
    summary.album = FromGpod(track->album);
    summary.artist = FromGpod(track->artist);
    summary.genre = FromGpod(track->genre);
    summary.comment = FromGpod(track->comment);
    summary.composer = FromGpod(track->composer);
    summary.fileType = FromGpod(track->filetype);
    summary.albumArtist = FromGpod(track->albumartist);
    summary.grouping = FromGpod(track->grouping);
    summary.sortTitle = FromGpod(track->sort_title);
    summary.sortArtist = FromGpod(track->sort_artist);
    summary.sortAlbum = FromGpod(track->sort_album);
    summary.sortComposer = FromGpod(track->sort_composer);
    summary.location = FromGpod(track->ipod_path);
    summary.size = track->size;
    summary.rating = track->rating;
    summary.lengthMs = track->tracklen;
    summary.trackNumber = track->track_nr;
    summary.year = track->year;
    summary.bitRate = track->bitrate;
    summary.sampleRate = track->samplerate;
    summary.mediaType = track->mediatype;
    summary.addedTime = track->time_added;
    summary.modifiedTime = track->time_modified;
    summary.plays = track->playcount;
    summary.lastPlayed = track->time_played;
    summary.bookmarkMs = track->bookmark_time;
    summary.skips = track->skipcount;
    summary.applicationRating = track->app_rating;
    return summary;
}

GpodPlaylist SummarisePlaylist(Itdb_Playlist* playlist) {
    GpodPlaylist summary;
    summary.title = FromGpod(playlist->name);
    // Master and podcast status come from libgpod's own test functions. The smart flag is read
    // straight from is_spl.
    summary.master = itdb_playlist_is_mpl(playlist);
    summary.podcasts = itdb_playlist_is_podcasts(playlist);
    summary.smart = playlist->is_spl;
    // Members are Itdb_Track pointers in item order; only the id of each is kept, so tests can
    // look tracks up with it.
    for (GList* member = playlist->members; member; member = member->next) {
        summary.members.push_back(static_cast<const Itdb_Track*>(member->data)->id);
    }
    return summary;
}

}  // namespace

QString ParseWithGpod(const QString& file, GpodDatabase& parsed) {
    // Reset first, so a failed parse leaves an empty description and not a previous one.
    parsed = {};
    GError* error = nullptr;
    // The path is passed in the local 8-bit encoding, as libgpod takes a C file name.
    std::unique_ptr<Itdb_iTunesDB, ItdbDeleter> itdb(
        itdb_parse_file(file.toLocal8Bit().constData(), &error));
    // Error may still be null on failure, hence the fallback text. The GError belongs to the
    // caller and is freed here once its message is copied.
    if (!itdb) {
        const QString message =
            error ? QString::fromUtf8(error->message) : QStringLiteral("itdb_parse_file failed");
        if (error) g_error_free(error);
        return message;
    }
    for (GList* node = itdb->tracks; node; node = node->next) {
        parsed.tracks.push_back(SummariseTrack(static_cast<const Itdb_Track*>(node->data)));
    }
    for (GList* node = itdb->playlists; node; node = node->next) {
        parsed.playlists.push_back(SummarisePlaylist(static_cast<Itdb_Playlist*>(node->data)));
    }
    // An empty text signals success to callers, which compare against QString().
    return {};
}

}  // namespace gpodtest
