/*
 * Writes a song's eight texts as string data chunks. kRules pairs each position of InFileOrder
 * with a data type and says whether that text is written when empty. AppendSongTextChunks walks
 * both arrays by the same index, so the two lists must keep the same order; nothing else ties a
 * text to its type.
 */
#include "edit/SongTextChunks.h"

#include "db/DbLayout.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

struct TextRule {
    quint32 dataType;
    bool always;  // written even when empty
};

// In file order, as InFileOrder lists the texts.
constexpr std::array<TextRule, 8> kRules{{
    {layout::kTitleType, true},
    {layout::kArtistType, false},
    {layout::kComposerType, false},
    {layout::kAlbumType, false},
    {layout::kGenreType, false},
    {layout::kFileTypeType, true},
    {layout::kCommentType, false},
    {layout::kLocationType, true},
}};

}  // namespace

std::array<const QString*, 8> SongTexts::InFileOrder() const {
    return {&title, &artist, &composer, &album, &genre, &fileType, &comment, &location};
}

quint32 AppendSongTextChunks(tldb::ChunkWriter& writer, const SongTexts& texts) {
    const std::array<const QString*, 8> inOrder = texts.InFileOrder();
    quint32 written = 0;
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        // An empty artist is skipped. An empty title is still written as an empty chunk and
        // counted.
        if (!kRules[i].always && inOrder[i]->isEmpty()) continue;
        writer.AppendStringData(kRules[i].dataType, *inOrder[i]);
        ++written;
    }
    return written;
}

}  // namespace tledit
