#pragma once
// The status texts and messages of adding songs, in the interface language.
// The translated parts are joined to the file name (without its folder) with
// nothing between them: the language files carry the blanks.
#include <QString>

#include <functional>

namespace tledit {

// Looks a text up by its English key. The window program uses the interface
// language (Translate); the command-line tool, which loads no language file,
// uses the keys themselves.
using TextLookup = std::function<QString(const QString& key)>;
TextLookup InterfaceLanguageLookup();
TextLookup EnglishKeyLookup();

// "Adding" + name + "file to your iPod": the status while a file is added.
QString AddingStatusText(const TextLookup& text, const QString& fileName);

// "   " + name + "file(s) add complete": appended to the disk status text when
// a file has been copied.
QString AddCompleteText(const TextLookup& text, const QString& fileName);

// "You do not have enough disk space," + name + "file can not add!"
QString NotEnoughSpaceText(const TextLookup& text, const QString& fileName);

// name + " " + "file can not be copied!": the copy onto the device failed, the
// file was not added. The key's texts carry no leading blank, so one is put
// between.
QString CannotCopyText(const TextLookup& text, const QString& fileName);

// name + " " + "is not a playable music file": no audio was found in it, and
// it was not copied.
QString NotPlayableText(const TextLookup& text, const QString& fileName);

}  // namespace tledit
