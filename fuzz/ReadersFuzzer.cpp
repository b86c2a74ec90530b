// Feeds arbitrary bytes to the catalogue readers, the playlist summaries and
// the check walk. The readers may refuse a file (DbError), never crash, hang,
// leak or read outside the bytes; the check walk never throws at all.
#include "db/ByteView.h"
#include "db/CatalogueReaders.h"
#include "db/DbCheck.h"
#include "db/DbError.h"
#include "db/PlaylistSummaries.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename Work>
void Refusable(Work&& work) {
    try {
        work();
    } catch (const tldb::DbError&) {
        // A damaged file is refused: that is a fine answer.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tldb::ByteView bytes(reinterpret_cast<const char*>(data), static_cast<qint64>(size));

    QStringList names;
    Refusable([&] { names = tldb::ReadPlaylistTitlesFrom(bytes).all; });

    Refusable([&] { (void)tldb::ReadTrackListFrom(bytes); });

    // The first title found reaches the item walk; the fixed one mostly does not.
    const QString titles[] = {names.isEmpty() ? QString() : names.first(), QStringLiteral("iPod")};
    for (const QString& title : titles)
        Refusable([&] { (void)tldb::ReadPlaylistItemsFrom(bytes, title); });

    Refusable([&] { tldb::ReadPlaylistSummariesFrom(bytes); });

    std::size_t visited = 0;
    const std::vector<tldb::DbProblem> problems =
        tldb::CheckDatabase(bytes, [&](const tldb::ChunkVisit&) { ++visited; });
    (void)problems;
    return 0;
}
