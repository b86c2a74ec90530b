#include "tests/interop/support/GpodWriter.h"

#include <gpod/itdb.h>

#include <memory>
#include <vector>

namespace gpodtest {
namespace {

struct ItdbDeleter {
    void operator()(Itdb_iTunesDB* itdb) const { itdb_free(itdb); }
};

// libgpod keeps texts as UTF-8 and takes ownership of what it is given.
gchar* GpodText(const QString& text) {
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
    track->samplerate = static_cast<guint16>(wanted.sampleRate);
    track->mediatype = wanted.mediaType;
    track->time_added = static_cast<time_t>(wanted.addedTime);
    track->time_modified = static_cast<time_t>(wanted.modifiedTime);
    return track;
}

void AddMembers(Itdb_Playlist* playlist, const GpodPlaylist& wanted,
                const std::vector<Itdb_Track*>& tracks) {
    for (quint32 index : wanted.members) {
        if (index < tracks.size()) itdb_playlist_add_track(playlist, tracks[index], -1);
    }
}

Itdb_Playlist* NewGpodPlaylist(const GpodPlaylist& wanted) {
    Itdb_Playlist* playlist = itdb_playlist_new(wanted.title.toUtf8().constData(), wanted.smart);
    if (wanted.master) itdb_playlist_set_mpl(playlist);
    if (wanted.podcasts) itdb_playlist_set_podcasts(playlist);
    return playlist;
}

}  // namespace

QString WriteWithGpod(const GpodDatabase& description, const QString& file) {
    std::unique_ptr<Itdb_iTunesDB, ItdbDeleter> itdb(itdb_new());
    std::vector<Itdb_Track*> tracks;
    for (const GpodTrack& wanted : description.tracks) {
        tracks.push_back(NewGpodTrack(wanted));
        itdb_track_add(itdb.get(), tracks.back(), -1);
    }
    bool hasMaster = false;
    for (const GpodPlaylist& wanted : description.playlists)
        hasMaster = hasMaster || wanted.master;
    if (!hasMaster) {
        GpodPlaylist master{QStringLiteral("iPod"), true, false, false, {}};
        for (quint32 i = 0; i < tracks.size(); ++i)
            master.members.push_back(i);
        Itdb_Playlist* playlist = NewGpodPlaylist(master);
        itdb_playlist_add(itdb.get(), playlist, -1);
        AddMembers(playlist, master, tracks);
    }
    for (const GpodPlaylist& wanted : description.playlists) {
        Itdb_Playlist* playlist = NewGpodPlaylist(wanted);
        itdb_playlist_add(itdb.get(), playlist, -1);
        AddMembers(playlist, wanted, tracks);
    }
    GError* error = nullptr;
    if (!itdb_write_file(itdb.get(), file.toLocal8Bit().constData(), &error)) {
        const QString message =
            error ? QString::fromUtf8(error->message) : QStringLiteral("itdb_write_file failed");
        if (error) g_error_free(error);
        return message;
    }
    return {};
}

}  // namespace gpodtest
