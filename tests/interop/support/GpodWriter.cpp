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

Itdb_Track* NewGpodTrack(const GpodTrack& spec) {
  Itdb_Track* track = itdb_track_new();
  track->title = GpodText(spec.title);
  track->album = GpodText(spec.album);
  track->artist = GpodText(spec.artist);
  track->genre = GpodText(spec.genre);
  track->comment = GpodText(spec.comment);
  track->composer = GpodText(spec.composer);
  track->filetype = GpodText(spec.fileType);
  track->ipod_path = GpodText(spec.location);
  track->size = spec.size;
  track->rating = spec.rating;
  track->tracklen = spec.lengthMs;
  track->track_nr = spec.trackNumber;
  track->year = spec.year;
  track->bitrate = spec.bitRate;
  track->samplerate = static_cast<guint16>(spec.sampleRate);
  track->mediatype = spec.mediaType;
  track->time_added = static_cast<time_t>(spec.addedTime);
  track->time_modified = static_cast<time_t>(spec.modifiedTime);
  return track;
}

void AddMembers(Itdb_Playlist* playlist, const GpodPlaylist& spec,
                const std::vector<Itdb_Track*>& tracks) {
  for (quint32 index : spec.members) {
    if (index < tracks.size()) itdb_playlist_add_track(playlist, tracks[index], -1);
  }
}

Itdb_Playlist* NewGpodPlaylist(const GpodPlaylist& spec) {
  Itdb_Playlist* playlist = itdb_playlist_new(spec.title.toUtf8().constData(), spec.smart);
  if (spec.master) itdb_playlist_set_mpl(playlist);
  if (spec.podcasts) itdb_playlist_set_podcasts(playlist);
  return playlist;
}

}  // namespace

QString WriteWithGpod(const GpodDatabase& description, const QString& file) {
  std::unique_ptr<Itdb_iTunesDB, ItdbDeleter> itdb(itdb_new());
  std::vector<Itdb_Track*> tracks;
  for (const GpodTrack& spec : description.tracks) {
    tracks.push_back(NewGpodTrack(spec));
    itdb_track_add(itdb.get(), tracks.back(), -1);
  }
  bool hasMaster = false;
  for (const GpodPlaylist& spec : description.playlists) hasMaster = hasMaster || spec.master;
  if (!hasMaster) {
    GpodPlaylist master{QStringLiteral("iPod"), true, false, false, {}};
    for (quint32 i = 0; i < tracks.size(); ++i) master.members.push_back(i);
    Itdb_Playlist* playlist = NewGpodPlaylist(master);
    itdb_playlist_add(itdb.get(), playlist, -1);
    AddMembers(playlist, master, tracks);
  }
  for (const GpodPlaylist& spec : description.playlists) {
    Itdb_Playlist* playlist = NewGpodPlaylist(spec);
    itdb_playlist_add(itdb.get(), playlist, -1);
    AddMembers(playlist, spec, tracks);
  }
  GError* error = nullptr;
  if (!itdb_write_file(itdb.get(), file.toLocal8Bit().constData(), &error)) {
    const QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("itdb_write_file failed");
    if (error) g_error_free(error);
    return message;
  }
  return {};
}

}  // namespace gpodtest
