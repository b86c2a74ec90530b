#pragma once
// The texts of adding songs: the status line, the messages about refused
// files, and the file type text stored in each new track. The engine reports
// what happened as kinds and file names (tledit::AddProgress); these texts are
// made from them with a lookup: the interface language for the window
// program, the English keys themselves for the command-line tool. The
// translated parts are joined to the file name (without its folder) with
// nothing between them: the language files carry the blanks.
#include "edit/AddProgress.h"
#include "media/MediaKind.h"

#include <QString>

#include <functional>

namespace tllang {

// Looks a text up by its English key.
using TextLookup = std::function<QString(const QString& key)>;
TextLookup InterfaceLanguageLookup();  // Translate
TextLookup EnglishKeyLookup();         // the key itself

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

// The message for a file the batch refused (AddProgress::Refused):
// NotEnoughSpaceText, NotPlayableText, or CannotCopyText for the others.
QString AddRefusalText(const TextLookup& text, tledit::AddOutcome refusal, const QString& fileName);

// The English file type text of a kind ("MPEG audio file", ...): the key of
// the text a new track stores.
QString FileTypeKey(tlmedia::MediaKind kind);

// The file type text each new track stores, looked up by its key.
std::function<QString(tlmedia::MediaKind)> FileTypeTexts(const TextLookup& text);

}  // namespace tllang
