#pragma once
// What the writers must carry over byte for byte: every section whose type is
// not one they edit (1 tracks, 2 playlists, 3 playlists with podcasts).
#include <QByteArray>

#include <map>

namespace dbtest {

// Those sections by type, as bytes. Throws tldb::DbError on a damaged file.
std::multimap<quint32, QByteArray> UntouchedSections(const QByteArray& bytes);

}  // namespace dbtest
