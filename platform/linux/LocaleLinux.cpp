/*
 * Takes the character locale from the environment, and switches to C.UTF-8 when that fails or
 * gives C or POSIX.
 */
#include "platform/Locale.h"

#include <clocale>
#include <cstring>

namespace platform {

void EnsureUtf8CharacterLocale() {
    const char* current = std::setlocale(LC_CTYPE, "");
    if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace platform
