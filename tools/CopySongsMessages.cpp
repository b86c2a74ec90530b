/*
 * Builds Copy To's user texts from an export summary: each fixed key goes through Translate and
 * counts are appended as plain numbers. The failure message pairs each kept failure with its song
 * in the request by index, then adds the translated reason and any system error text.
 */
#include "tools/CopySongsMessages.h"

#include "language/Multilanguage.h"

#include <QStringList>

#include <cstring>

namespace tltools {
namespace {

// Only the key is translated; the count follows after a space, as in "Songs copied: 12".
QString Counted(const char* key, int count) {
    return tllang::Translate(QString::fromLatin1(key)) + u' ' + QString::number(count);
}

}  // namespace

QString CopyingStatusText(const QString& fileName) {
    return tllang::Translate(QStringLiteral("Copying")) + u' ' + fileName + u' ' +
           tllang::Translate(QStringLiteral("file to your Disk!"));
}

QString CopySummaryText(const tledit::ExportSummary& summary) {
    QStringList parts = {Counted("Songs copied:", summary.copied)};
    // The skipped count appears only when it is non-zero, but the not-copied count always does,
    // even at 0.
    if (summary.skipped > 0) parts << Counted("Songs kept as they were:", summary.skipped);
    parts << Counted("Songs not copied:", summary.failed);
    if (summary.cancelled) parts << tllang::Translate(QStringLiteral("Copying stopped."));
    return parts.join(QStringLiteral("  "));
}

// Returns the untranslated key, so callers pass it through Translate; None gives an empty string.
QString CopyFailureKey(tledit::ExportFailure failure) {
    switch (failure) {
        case tledit::ExportFailure::None:
            break;
        case tledit::ExportFailure::BadLocation:
        case tledit::ExportFailure::SourceNotAFile:
            return QStringLiteral("The song's location names no file on the iPod.");
        case tledit::ExportFailure::SourceMissing:
            return QStringLiteral("The song's file is missing on the iPod.");
        case tledit::ExportFailure::SourceOutsideDevice:
            return QStringLiteral("The song's location leads out of the iPod.");
        case tledit::ExportFailure::SourceUnreadable:
            return QStringLiteral("The song's file cannot be read.");
        case tledit::ExportFailure::TargetUnwritable:
            return QStringLiteral("No file can be made in the folder.");
        case tledit::ExportFailure::WriteFailed:
            return QStringLiteral("The copy cannot be written.");
    }
    return {};
}

QString CopyFailuresMessage(const tledit::ExportSummary& summary,
                            const tledit::ExportRequest& request) {
    if (summary.failed == 0) return {};
    // The empty second item leaves a blank line under the heading.
    QStringList lines = {Counted("Songs not copied:", summary.failed), QString()};
    for (const tledit::ExportSongResult& failure : summary.firstFailures) {
        const tledit::ExportSong& song = request.songs.at(size_t(failure.song));
        QString line = song.texts.title;
        if (!failure.fileName.isEmpty()) line += QStringLiteral(" (%1)").arg(failure.fileName);
        line += QStringLiteral(": ") + tllang::Translate(CopyFailureKey(failure.failure));
        // A non-zero system error number adds the C library's text for it in parentheses.
        if (failure.systemError != 0)
            line += QStringLiteral(" (%1)").arg(
                QString::fromLocal8Bit(std::strerror(failure.systemError)));
        lines << line;
    }
    // When fewer failures were kept than failed (for example 12 failed and 10 kept), a final "..."
    // shows that the list is cut.
    if (summary.failed > int(summary.firstFailures.size())) lines << QStringLiteral("...");
    return lines.join(u'\n');
}

}  // namespace tltools
