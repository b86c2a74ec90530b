#pragma once
// The file name a song gets when it is copied out of the device: the texts of
// up to three name parts (title, album, artist) joined by a delimiter, then
// the extension of the file on the device. The tag texts come from anywhere,
// so the name is then mended until any ordinary file system (ext4, FAT, NTFS)
// takes it and it cannot name anything outside the chosen folder.
#include <QString>

#include <array>

namespace tledit {

// A name part as the copy dialog numbers its entries; only the second and
// third part may be None.
enum class NamePart : int { Title = 0, Album = 1, Artist = 2, None = 3 };

struct ExportNameRule {
    std::array<NamePart, 3> parts{NamePart::Title, NamePart::Album, NamePart::Artist};
    // As the dialog holds it: "&&" stands for a single "&" (see RuleBaseName).
    QString delimiter;
};

struct ExportNameTexts {
    QString title;
    QString album;
    QString artist;
};

// The delimiter string of the dialog's delimiter entry: 0 None "", 1 Space
// " ", 2 "-", 3 "_", 4 "&&". Any other entry gives "" (the value before a choice).
QString ExportDelimiterForEntry(int entry);

// The texts of the parts that are not None, in order, joined by the
// delimiter, with every "&&" then turned into "&". Nothing else is changed.
QString RuleBaseName(const ExportNameTexts& texts, const ExportNameRule& rule);

// The extension of a device file name, from its last dot on ("ABCD.mp3" ->
// ".mp3"); empty when there is none. Mended like a name; an extension too
// long to be one (over 16 bytes) is no extension.
QString ExportExtension(const QString& deviceFileName);

// Longest file name most file systems take, in bytes of UTF-8 (ext4 counts
// bytes; FAT and NTFS count UTF-16 units, never more than the UTF-8 bytes).
constexpr int kMaxFileNameBytes = 255;

// A base name (without extension) any file system takes: path separators,
// NUL, control characters, unpaired surrogates and \ / : * ? " < > | become
// "_"; trailing dots and blanks are trimmed; a DOS device name (CON, NUL,
// COM1, ...) gets a "_". A name left empty (or made only of dots and blanks)
// becomes `fallbackBase` mended the same way, or "_" when that is empty too.
QString SafeBaseName(const QString& base, const QString& fallbackBase);

// base + suffix + extension, with `base` cut at a character boundary so the
// whole fits in kMaxFileNameBytes; the suffix (" (2)") and extension stay whole.
QString FitFileName(const QString& base, const QString& suffix, const QString& extension);

// " (n)" for the n-th song of one copy run that wants the same name; empty for n <= 1.
QString CollisionSuffix(int n);

}  // namespace tledit
