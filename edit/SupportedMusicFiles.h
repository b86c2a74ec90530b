#pragma once
// The files the Add command hands to a batch: those whose extension is
// ".mp3", ".mp4", ".m4a" or ".wav" in any letter case, in the order chosen.
// Other files are dropped without a word.
#include <QStringList>

namespace tledit {

QStringList KeepSupportedMusicFiles(const QStringList& chosenFiles);

}  // namespace tledit
