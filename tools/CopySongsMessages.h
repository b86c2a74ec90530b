#pragma once
// The words of Copy To: the status text per song, the closing status text
// with the counts, and the message that lists the first songs not copied
// with their reasons. Every text is looked up through Translate.
#include "edit/ExportSongs.h"

#include <QString>

namespace tltools {

// "Copying <file name> to your computer" in the active language.
QString CopyingStatusText(const QString& fileName);

// "Songs copied: 12  Songs not copied: 1", with the skipped songs and a
// stop named when there were any.
QString CopySummaryText(const tledit::ExportSummary& summary);

// Empty when every song was copied; otherwise a heading with the count and
// one line per kept failure: the song's title, its file name, the reason.
QString CopyFailuresMessage(const tledit::ExportSummary& summary,
                            const tledit::ExportRequest& request);

// The language key of a failure's reason.
QString CopyFailureKey(tledit::ExportFailure failure);

}  // namespace tltools
