/*
 * Validates writer inputs. Each failed check throws DbError::InvalidArgument with a message naming
 * the value and the limit. Nothing here reads or writes a database.
 */
#include "edit/WriterInputs.h"

#include "db/DbError.h"

namespace tledit {

quint32 ParseTrackIdText(const QString& idText) {
    // Digits are checked by hand, so signs, spaces and "0x" forms are refused before toULongLong
    // sees them. Empty text fails because digitsOnly starts false.
    bool digitsOnly = !idText.isEmpty();
    for (QChar c : idText)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    bool ok = false;
    const qulonglong value = digitsOnly ? idText.toULongLong(&ok, 10) : 0;
    // "4294967295" passes and "4294967296" is refused. Digits too many for 64 bits make
    // toULongLong fail, which leaves ok false.
    if (!ok || value > 0xFFFFFFFFull) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("track id \"%1\" is not a decimal number of 32 bits").arg(idText));
    }
    return quint32(value);
}

void RequireWritableText(const QString& text, const char* what) {
    // Counts UTF-16 units, so a character outside the BMP counts as two.
    if (text.size() > kMaxWrittenTextUnits) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("%1 of %2 UTF-16 units is longer than the %3 this program writes")
                .arg(QLatin1String(what))
                .arg(text.size())
                .arg(kMaxWrittenTextUnits));
    }
}

void RequirePlaylistTitle(const QString& title) {
    // Counts UTF-8 bytes: 255 ASCII letters pass, but 128 two-byte letters (256 bytes) are
    // refused.
    const qsizetype bytes = title.toUtf8().size();
    if (bytes > kMaxPlaylistTitleBytes) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("playlist title of %1 UTF-8 bytes is longer than the %2 this "
                           "program writes")
                .arg(bytes)
                .arg(kMaxPlaylistTitleBytes));
    }
}

void RequireRating(int rating) {
    if (rating < 0 || rating > kMaxRating) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("rating %1 is outside 0 to %2").arg(rating).arg(kMaxRating));
    }
}

}  // namespace tledit
