#pragma once
#include <QString>

namespace tllang {

// The language name (the name of its language file without ".lng") for a
// Windows language id: the SDK name of the primary language without "LANG_".
// Ids without a name give an empty text.
QString LanguageNameForId(int primary, int sub);

}  // namespace tllang
