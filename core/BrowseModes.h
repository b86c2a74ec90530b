#pragma once
#include "db/TSongInfo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tlcore {

// The five ways the tree groups the songs. The index is the position in the
// mode box ComboBox1; the root node of the tree carries the mode's caption.
enum class BrowseMode : int {
    Playlists = 0,
    Album = 1,
    Artist = 2,
    Genre = 3,
    FileType = 4,
};
inline constexpr int kBrowseModeCount = 5;

// The mode for a mode box index; anything out of range counts as the playlists.
BrowseMode BrowseModeFromIndex(int index);

// The designed captions of the mode box, in index order.
QStringList DesignedModeCaptions();

// The language keys of the mode captions, in index order ("Ablum" is the key
// the language files use for the album mode).
QStringList ModeCaptionKeys();

// The song text that groups the songs in a mode; none for the playlists.
std::optional<tldb::SongSlot> ModeSlot(BrowseMode mode);

// Whether a song's slot text belongs to a group node: exact for file types,
// ignoring letter case for albums, artists and genres.
bool SlotMatchesNode(BrowseMode mode, const QString& slotText, const QString& nodeText);

}  // namespace tlcore
