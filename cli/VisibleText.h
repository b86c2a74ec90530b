#pragma once
// Texts from the database, tags and file names reach a terminal in the
// human-readable output; a control character among them (ESC starting a
// terminal command, a bidi override turning the line around) must not act on
// it. The --json output carries the texts exactly instead.
#include <QString>

namespace tlcli {

// `text` with each C0 control, DEL, C1 control and bidi control replaced by a
// visible escape: "\x1B", "\x7F", "\u0085", "\u202E". A backslash stays as
// it is.
QString VisibleText(const QString& text);

}  // namespace tlcli
