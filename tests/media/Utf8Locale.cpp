#include <clocale>

// The programs switch the character-type locale to UTF-8 at start-up; MediaInfo
// needs it for non-ASCII file names, so the tests run the same way.
namespace {
const bool utf8Locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}  // namespace
