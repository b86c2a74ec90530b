/*
 * Builds the adding-songs messages by joining looked-up texts around a file name, with lookups
 * that either translate through the language layer or return the key unchanged.
 */
#include "edit/AddSongTexts.h"

#include "language/Multilanguage.h"

namespace tledit {

TextLookup InterfaceLanguageLookup() {
    return [](const QString& key) { return tllang::Translate(key); };
}

TextLookup EnglishKeyLookup() {
    // The English key itself becomes the shown text, so the messages still read sensibly without a
    // language file.
    return [](const QString& key) { return key; };
}

QString AddingStatusText(const TextLookup& text, const QString& fileName) {
    return text(QStringLiteral("Adding")) + fileName + text(QStringLiteral("file to your iPod"));
}

QString AddCompleteText(const TextLookup& text, const QString& fileName) {
    // Only the trailing text is looked up; the three leading blanks stay the same in every
    // language.
    return QStringLiteral("   ") + fileName + text(QStringLiteral("file(s) add complete"));
}

QString NotEnoughSpaceText(const TextLookup& text, const QString& fileName) {
    return text(QStringLiteral("You do not have enough disk space,")) + fileName +
           text(QStringLiteral("file can not add!"));
}

QString CannotCopyText(const TextLookup& text, const QString& fileName) {
    // The blank is added here in code, unlike the other messages, whose blanks come from the
    // looked-up texts.
    return fileName + u' ' + text(QStringLiteral("file can not be copied!"));
}

QString NotPlayableText(const TextLookup& text, const QString& fileName) {
    return fileName + u' ' + text(QStringLiteral("is not a playable music file"));
}

}  // namespace tledit
