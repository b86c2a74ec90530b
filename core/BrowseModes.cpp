/*
 * Maps the mode box's index to a BrowseMode and gives the captions and language keys in that same
 * index order. It also names the song slot each grouping mode reads, and how a song's slot text is
 * matched to a tree node.
 */
#include "core/BrowseModes.h"

namespace tlcore {

BrowseMode BrowseModeFromIndex(int index) {
    // An index of -1 or of 5 both fall back to the playlists mode.
    if (index < 0 || index >= kBrowseModeCount) return BrowseMode::Playlists;
    return static_cast<BrowseMode>(index);
}

QStringList DesignedModeCaptions() {
    return {QStringLiteral("iPod Playlists"), QStringLiteral("Album"), QStringLiteral("Artist"),
            QStringLiteral("Genre"), QStringLiteral("File Type")};
}

QStringList ModeCaptionKeys() {
    return {QStringLiteral("iPod Playlists"), QStringLiteral("Ablum"), QStringLiteral("Artist"),
            QStringLiteral("Genre"), QStringLiteral("File Type")};
}

std::optional<tldb::SongSlot> ModeSlot(BrowseMode mode) {
    switch (mode) {
        case BrowseMode::Album:
            return tldb::SongSlot::Album;
        case BrowseMode::Artist:
            return tldb::SongSlot::Artist;
        case BrowseMode::Genre:
            return tldb::SongSlot::Genre;
        case BrowseMode::FileType:
            return tldb::SongSlot::FileType;
        case BrowseMode::Playlists:
            break;
    }
    return std::nullopt;
}

bool SlotMatchesNode(BrowseMode mode, const QString& slotText, const QString& nodeText) {
    if (mode == BrowseMode::FileType) return slotText == nodeText;
    // Albums, artists and genres match ignoring case, so a song with "rock" falls under a "Rock"
    // node; file type texts must match exactly.
    return slotText.compare(nodeText, Qt::CaseInsensitive) == 0;
}

}  // namespace tlcore
