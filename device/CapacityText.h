#pragma once
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace device {

// The two capacity patterns of the language file, each with two floating-point
// conversions (capacity, then free space).
struct CapacityPatterns {
    QString gigabytes;
    QString megabytes;
};

// The patterns of the active language.
CapacityPatterns TranslatedCapacityPatterns();

// The capacity text for a volume of `totalBytes` with `freeBytes` free, in
// decimal units: megabytes below 1000 MB, gigabytes from there (the unit
// follows the capacity alone). std::nullopt means "leave the text as it was":
// the volume could not be measured (`totalBytes` < 0) or the pattern cannot
// format two numbers (a translator's mistake; it is logged, not shown). A
// missing pattern (empty) gives an empty text, as any missing key does.
std::optional<QString> CapacityText(int64_t totalBytes, int64_t freeBytes,
                                    const CapacityPatterns& patterns, const QLocale& locale);

// The capacity text of the volume at `root`, measured now, in the active
// language, with the user's decimal separator unless `locale` says otherwise.
// What the main window shows in its device strip (iPodDiskInfo).
std::optional<QString> DiskInfoText(const QString& root, const QLocale& locale = QLocale::system());

}  // namespace device
