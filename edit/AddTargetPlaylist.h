#pragma once
// Which ordinary playlist a batch of new songs joins (besides the master
// playlist). Items are appended to the playlists whose title equals the
// target exactly, letter case included, so the target must be a title as the
// database stores it.
#include <QString>
#include <QStringList>

namespace tledit {

// The rule of the Add command for the playlist the user has chosen: its
// title when that is one of `ordinaryPlaylists` (compared ignoring letter
// case), else empty (the master playlist only). Chosen titles are shown as
// stored, so the title is kept as given.
QString TargetPlaylistFor(const QString& selectedTitle, const QStringList& ordinaryPlaylists);

// For a title typed by a person, who may not match the letter case: the
// stored title of the ordinary playlist it names (an exact match first, else
// the first that equals it ignoring case); empty when none does.
QString StoredOrdinaryPlaylistTitle(const QString& typedTitle,
                                    const QStringList& ordinaryPlaylists);

}  // namespace tledit
