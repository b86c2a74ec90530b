/*
 * Builds a libgpod database in memory from a GpodDatabase and writes it with libgpod's own API.
 * FillItdb first creates and adds each track, keeping the pointers in description order so
 * playlist member indexes can be resolved. It then adds a generated master playlist when none is
 * marked, and then each described playlist in order, attaching members after the playlist is
 * added. WriteWithGpod and WriteWithGpodOnDevice differ only in setting a mountpoint and in the
 * output path. Both free the database through ItdbPointer and return libgpod's error text, or
 * empty on success.
 */
#include "tests/interop/support/GpodWriter.h"

#include <gpod/itdb.h>

#include <memory>
#include <vector>

namespace gpodtest {
namespace {

// unique_ptr deleter, so the in-memory database is freed with itdb_free when a write function
// returns.
struct ItdbDeleter {
    void operator()(Itdb_iTunesDB* itdb) const { itdb_free(itdb); }
};

// libgpod keeps texts as UTF-8 and takes ownership of what it is given.
gchar* GpodText(const QString& text) {
    // An empty text becomes NULL, so libgpod leaves that field out. A non-empty text gets its own
    // g_strdup copy for libgpod to free.
    return text.isEmpty() ? nullptr : g_strdup(text.toUtf8().constData());
}

Itdb_Track* NewGpodTrack(const GpodTrack& wanted) {
    Itdb_Track* track = itdb_track_new();
    track->title = GpodText(wanted.title);
    track->album = GpodText(wanted.album);
    track->artist = GpodText(wanted.artist);
    track->genre = GpodText(wanted.genre);
    track->comment = GpodText(wanted.comment);
    track->composer = GpodText(wanted.composer);
    track->filetype = GpodText(wanted.fileType);
    track->albumartist = GpodText(wanted.albumArtist);
    track->grouping = GpodText(wanted.grouping);
    track->sort_title = GpodText(wanted.sortTitle);
    track->sort_artist = GpodText(wanted.sortArtist);
    track->sort_album = GpodText(wanted.sortAlbum);
    track->sort_composer = GpodText(wanted.sortComposer);
    track->ipod_path = GpodText(wanted.location);
    track->size = wanted.size;
    track->rating = wanted.rating;
    track->tracklen = wanted.lengthMs;
    track->track_nr = wanted.trackNumber;
    track->year = wanted.year;
    track->bitrate = wanted.bitRate;
    // Narrowed to guint16, so only rates up to 65535 arrive unchanged; 44100 passes as is.
    track->samplerate = static_cast<guint16>(wanted.sampleRate);
    track->mediatype = wanted.mediaType;
    track->time_added = static_cast<time_t>(wanted.addedTime);
    track->time_modified = static_cast<time_t>(wanted.modifiedTime);
    return track;
}

void AddMembers(Itdb_Playlist* playlist, const GpodPlaylist& wanted,
                const std::vector<Itdb_Track*>& tracks) {
    // Indexes past the end of `tracks` are skipped. Position -1 appends, so item order follows
    // `members` order, and a repeated index adds the track again.
    for (quint32 index : wanted.members) {
        if (index < tracks.size()) itdb_playlist_add_track(playlist, tracks[index], -1);
    }
}

Itdb_Playlist* NewGpodPlaylist(const GpodPlaylist& wanted) {
    Itdb_Playlist* playlist = itdb_playlist_new(wanted.title.toUtf8().constData(), wanted.smart);
    // Master and podcast roles are set on the new playlist before the caller adds it to the
    // database.
    if (wanted.master) itdb_playlist_set_mpl(playlist);
    if (wanted.podcasts) itdb_playlist_set_podcasts(playlist);
    return playlist;
}

using ItdbPointer = std::unique_ptr<Itdb_iTunesDB, ItdbDeleter>;

void FillItdb(Itdb_iTunesDB* itdb, const GpodDatabase& description) {
    std::vector<Itdb_Track*> tracks;
    for (const GpodTrack& wanted : description.tracks) {
        tracks.push_back(NewGpodTrack(wanted));
        // Appending with -1 keeps libgpod's track list in description order. That keeps
        // `tracks[i]` and the i-th described track in step.
        itdb_track_add(itdb, tracks.back(), -1);
    }
    bool hasMaster = false;
    // Any playlist marked master suppresses the generated one.
    for (const GpodPlaylist& wanted : description.playlists)
        hasMaster = hasMaster || wanted.master;
    if (!hasMaster) {
        // The generated master lists every index in order; three tracks give members {0, 1, 2}. It
        // is added before the described playlists, so it comes first.
        GpodPlaylist master{QStringLiteral("iPod"), true, false, false, {}};
        for (quint32 i = 0; i < tracks.size(); ++i)
            master.members.push_back(i);
        Itdb_Playlist* playlist = NewGpodPlaylist(master);
        // The playlist is attached to the database before its members are added, the same order
        // the loop below uses.
        itdb_playlist_add(itdb, playlist, -1);
        AddMembers(playlist, master, tracks);
    }
    for (const GpodPlaylist& wanted : description.playlists) {
        Itdb_Playlist* playlist = NewGpodPlaylist(wanted);
        itdb_playlist_add(itdb, playlist, -1);
        AddMembers(playlist, wanted, tracks);
    }
}

QString WriteItdb(Itdb_iTunesDB* itdb, const QString& file) {
    GError* error = nullptr;
    // On failure error may be null, hence the fallback text. The GError is freed after its message
    // is copied.
    if (!itdb_write_file(itdb, file.toLocal8Bit().constData(), &error)) {
        const QString message =
            error ? QString::fromUtf8(error->message) : QStringLiteral("itdb_write_file failed");
        if (error) g_error_free(error);
        return message;
    }
    return {};
}

}  // namespace

QString WriteWithGpod(const GpodDatabase& description, const QString& file) {
    // ItdbPointer frees the database after the write, whether or not it succeeded.
    ItdbPointer itdb(itdb_new());
    FillItdb(itdb.get(), description);
    return WriteItdb(itdb.get(), file);
}

QString WriteWithGpodOnDevice(const GpodDatabase& description, const QString& deviceRoot) {
    ItdbPointer itdb(itdb_new());
    // The mountpoint is set before filling and writing. The output file is then placed under the
    // same root.
    itdb_set_mountpoint(itdb.get(), deviceRoot.toLocal8Bit().constData());
    FillItdb(itdb.get(), description);
    return WriteItdb(itdb.get(), deviceRoot + QStringLiteral("/iPod_Control/iTunes/iTunesDB"));
}

}  // namespace gpodtest
