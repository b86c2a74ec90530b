#pragma once
// A length limit on what the user types into an edit field, as a native edit
// control's text limit works: typing or pasting cannot make the text longer
// than the limit, but a longer text put there by the program is shown whole
// and kept unless the user shortens it. (QLineEdit::setMaxLength would cut
// such a text when it is set, and a song's stored title would be lost.)
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace tltools {

void LimitTyping(QLineEdit* edit, int maxLength);
void LimitTyping(QPlainTextEdit* edit, int maxLength);

// Puts `text` into a limited field whole, however long it is.
void SetWholeText(QLineEdit* edit, const QString& text);
void SetWholeText(QPlainTextEdit* edit, const QString& text);

}  // namespace tltools
