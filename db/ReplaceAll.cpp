#include "db/ReplaceAll.h"

#include <algorithm>

namespace tldb {

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return text;
    QString result = text;
    if (replacement.contains(find)) {
        // Searching again from the start would never end; one pass is the sound reading.
        return result.replace(find, replacement, Qt::CaseSensitive);
    }
    // Searching again from the start finds nothing before the last splice that
    // was not there already, so the search may resume just before the splice.
    qsizetype at = result.indexOf(find, 0, Qt::CaseSensitive);
    while (at >= 0) {
        result.replace(at, find.size(), replacement);
        const qsizetype resume = std::max<qsizetype>(0, at - find.size() + 1);
        at = result.indexOf(find, resume, Qt::CaseSensitive);
    }
    return result;
}

}  // namespace tldb
