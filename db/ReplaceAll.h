#pragma once
#include <QString>

namespace tldb {

// The text with every occurrence of `find` replaced, letter case significant.
// Like taking the first occurrence, replacing it and searching again from the
// start until none is left: occurrences that a replacement creates together
// with its neighbours are replaced too ("aabb", "ab", "" gives ""). An empty
// `find` leaves the text as it is; a replacement that contains `find` is
// applied in one left-to-right pass rather than forever.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

}  // namespace tldb
