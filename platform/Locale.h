#pragma once

namespace platform {

// Switches the character-type locale to UTF-8 when the environment leaves it at
// "C"/"POSIX", so that multibyte file names and libraries reading them work.
// Call once at start-up, before any thread starts.
void EnsureUtf8CharacterLocale();

}  // namespace platform
