/*
 * Builds the capacity text of the device strip from a volume's total and free byte counts and the
 * two translated patterns. The unit is chosen by the capacity alone.
 */
#include "device/CapacityText.h"

#include "language/FormatPattern.h"
#include "language/Multilanguage.h"
#include "platform/DiskSpaceKludge.h"

#include <QDebug>

namespace device {

CapacityPatterns TranslatedCapacityPatterns() {
    // The key of the gigabyte text has a stray space ("%.2 fGB"); it is the
    // key the language files use, so it stays as it is.
    return {tllang::Translate(QStringLiteral("Capacity: %.2 fGB Free: %.2f GB")),
            tllang::Translate(QStringLiteral("Capacity: %.2f MB Free: %.2f MB"))};
}

std::optional<QString> CapacityText(int64_t totalBytes, int64_t freeBytes,
                                    const CapacityPatterns& patterns, const QLocale& locale) {
    // A negative total means the volume could not be measured.
    if (totalBytes < 0) return std::nullopt;
    const double totalMB = static_cast<double>(totalBytes) / 1000000.0;
    const double freeMB = static_cast<double>(freeBytes) / 1000000.0;
    // For example, 1,500,000,000 bytes is 1500 MB, so the gigabyte pattern is used and shows 1.5
    // for the capacity, with the free space also divided by 1000.
    const bool inGigabytes = totalMB >= 1000.0;
    const QString& pattern = inGigabytes ? patterns.gigabytes : patterns.megabytes;
    // A missing translation gives an empty text, not std::nullopt, so the strip is cleared rather
    // than kept.
    if (pattern.isEmpty()) return QString();
    const double scale = inGigabytes ? 1000.0 : 1.0;
    std::optional<QString> text =
        tllang::FormatTwoFloats(pattern, totalMB / scale, freeMB / scale, locale);
    // The failure is only logged; std::nullopt tells the caller to keep the old text.
    if (!text)
        qWarning().noquote() << "capacity pattern of the language file cannot show two numbers:"
                             << pattern;
    return text;
}

std::optional<QString> DiskInfoText(const QString& root, const QLocale& locale) {
    return CapacityText(platform::DriveTotalBytes(root), platform::DriveFreeBytes(root),
                        TranslatedCapacityPatterns(), locale);
}

}  // namespace device
