/*
 * Checks the capacity line for a device: total and free bytes are formatted in decimal gigabytes
 * or megabytes with two decimals, through a pattern pair and the user's locale. The result is
 * std::nullopt when the volume was not measured or a pattern is unusable, and an empty string when
 * no pattern is given.
 */
#include "device/CapacityText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using device::CapacityPatterns;
using device::CapacityText;

namespace {

// The first pattern serves gigabytes, the second megabytes; each takes capacity then free.
const CapacityPatterns englishPatterns{"Capacity: %.2f GB Free: %.2f GB",
                                       "Capacity: %.2f MB Free: %.2f MB"};

TEST(CapacityText, UnitFollowsTheCapacityInDecimalMegabytes) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The unit follows the total alone and free uses the same unit: a 1,000,000,000-byte total is
    // 1.00 GB, so 250,000,000 free shows as 0.25 GB, not 250 MB.
    const struct {
        int64_t total, free;
        const char* text;
    } cases[] = {
        {999'000'000, 123'450'000, "Capacity: 999.00 MB Free: 123.45 MB"},
        {1'000'000'000, 250'000'000, "Capacity: 1.00 GB Free: 0.25 GB"},
        // Just below 1000 MB: still megabytes, rounded to two decimals.
        {999'999'999, 999'999'999, "Capacity: 1000.00 MB Free: 1000.00 MB"},
        {80'026'361'856, 0, "Capacity: 80.03 GB Free: 0.00 GB"},
        {0, 0, "Capacity: 0.00 MB Free: 0.00 MB"},
    };
    // The total is streamed into the failure message to tell cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(CapacityText(c.total, c.free, englishPatterns, english), QString(c.text))
            << c.total;
}

TEST(CapacityText, UsesTheUsersDecimalSeparator) {
    const QLocale german(QLocale::German, QLocale::Germany);
    // 1,500,000,000 bytes is 1.5 GB, written 1,50 with the German decimal comma; the words come
    // from the pattern unchanged.
    EXPECT_EQ(CapacityText(1'500'000'000, 1'250'000'000, englishPatterns, german),
              QString("Capacity: 1,50 GB Free: 1,25 GB"));
}

TEST(CapacityText, UnmeasuredVolumeAndBadPatternsLeaveTheTextAsItWas) {
    const QLocale c = QLocale::c();
    // -1 for both sizes stands for a volume that could not be measured.
    EXPECT_EQ(CapacityText(-1, -1, englishPatterns, c), std::nullopt);
    // Each yields nullopt: a malformed %.2 conversion, %s or %n conversions, or one or three
    // numbers where two are expected.
    const QString badPatterns[] = {
        "Capacity: %.2 fGB Free: %.2f GB",  // the stray space of the English key
        "Capacity: %s Free: %s",           "Capacity: %.2f GB",
        "Capacity: %.2f %.2f %.2f",        "Capacity: %n %n",
    };
    for (const QString& pattern : badPatterns) {
        // The same bad text is given as both patterns, so the result fails whichever unit the 2 GB
        // total picks.
        EXPECT_EQ(CapacityText(2'000'000'000, 0, {pattern, pattern}, c), std::nullopt)
            << pattern.toStdString();
    }
}

TEST(CapacityText, MissingPatternGivesAnEmptyText) {
    // An empty pattern pair gives an empty string rather than nullopt.
    EXPECT_EQ(CapacityText(2'000'000'000, 0, {}, QLocale::c()), QString());
}

TEST(CapacityText, DiskInfoOfAMissingFolderChangesNothing) {
    QTemporaryDir dir;
    // A folder that does not exist cannot be measured and gives nullopt, like an unmeasured
    // volume.
    EXPECT_EQ(device::DiskInfoText(dir.path() + "/gone", QLocale::c()), std::nullopt);
}

}  // namespace
