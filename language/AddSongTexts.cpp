/*
 * Each add-song message is built by running fixed English keys through the caller's lookup and
 * joining the results to the file name. The two lookups here differ only in whether the key is
 * translated or returned unchanged.
 */
#include "language/AddSongTexts.h"

#include "language/Multilanguage.h"

namespace tllang {

TextLookup InterfaceLanguageLookup() {
    // Translate runs on each call, so the text follows whichever language table is active when the
    // message is built.
    return [](const QString& key) { return Translate(key); };
}

TextLookup EnglishKeyLookup() {
    return [](const QString& key) { return key; };
}

QString AddingStatusText(const TextLookup& text, const QString& fileName) {
    return text(QStringLiteral("Adding")) + fileName + text(QStringLiteral("file to your iPod"));
}

QString AddCompleteText(const TextLookup& text, const QString& fileName) {
    // Only the suffix is looked up; the three leading blanks stay fixed in every language.
    return QStringLiteral("   ") + fileName + text(QStringLiteral("file(s) add complete"));
}

QString NotEnoughSpaceText(const TextLookup& text, const QString& fileName) {
    return text(QStringLiteral("You do not have enough disk space,")) + fileName +
           text(QStringLiteral("file can not add!"));
}

QString CannotCopyText(const TextLookup& text, const QString& fileName) {
    return fileName + u' ' + text(QStringLiteral("file can not be copied!"));
}

QString NotPlayableText(const TextLookup& text, const QString& fileName) {
    return fileName + u' ' + text(QStringLiteral("is not a playable music file"));
}

QString AddRefusalText(const TextLookup& text, tledit::AddOutcome refusal,
                       const QString& fileName) {
    switch (refusal) {
        case tledit::AddOutcome::NotEnoughSpace:
            return NotEnoughSpaceText(text, fileName);
        case tledit::AddOutcome::NotPlayable:
            return NotPlayableText(text, fileName);
        // Every other outcome falls back to the copy-failure message, including a value that is
        // not a refusal.
        default:
            return CannotCopyText(text, fileName);
    }
}

QString FileTypeKey(tlmedia::MediaKind kind) {
    switch (kind) {
        case tlmedia::MediaKind::Aac:
            return QStringLiteral("AAC audio file");
        case tlmedia::MediaKind::Mp3:
            return QStringLiteral("MPEG audio file");
        case tlmedia::MediaKind::Mpeg4Video:
            return QStringLiteral("MPEG-4 video file");
        case tlmedia::MediaKind::Wav:
            return QStringLiteral("WAV audio file");
    }
    // Reached only for a value outside the four listed kinds, and gives an empty key.
    return {};
}

std::function<QString(tlmedia::MediaKind)> FileTypeTexts(const TextLookup& text) {
    // The lookup is captured by value, so the returned function stays usable after the caller's
    // `text` is gone.
    return [text](tlmedia::MediaKind kind) { return text(FileTypeKey(kind)); };
}

}  // namespace tllang
