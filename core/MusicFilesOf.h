#pragma once
#include <QStringList>

namespace tlcore {

// The music files a choice of files and folders stands for (the open
// dialog's files, or what was dropped from a file manager), in order: a file
// stands for itself when it is of a supported kind (by its extension, any
// letter case); a folder for the supported files inside it at any depth,
// each folder's entries in name order (letter case ignored, a file and a
// folder of the same level by their names alike). Links to folders are not
// followed, so a loop of links cannot make the walk endless. Anything else is
// left out without a word. Reads the file system: run it off the GUI thread.
QStringList MusicFilesOf(const QStringList& sources);

}  // namespace tlcore
