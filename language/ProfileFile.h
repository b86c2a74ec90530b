#pragma once
#include <QString>

#include <utility>
#include <vector>

// Reading and writing INI ("profile") files the way the language files and
// "Lang.ini" expect: section and key names match ignoring letter case, blanks
// around a value are dropped, one pair of enclosing quotes is removed, the
// first "=" ends the key. Files are UTF-8 (a leading byte-order mark is
// skipped), lines end in LF or CR LF, lines starting with ";" are comments.
// QSettings is not used: it unescapes and retypes values.
namespace tllang::profile {

// Longest value kept; longer ones are cut, as a 2048-byte value buffer did.
inline constexpr int MaxValueLength = 2047;
// Room for the key names of one section: each name in UTF-8 plus its
// terminating zero, and one more zero that ends the list.
inline constexpr int KeyNameBufferBytes = 16384;

using KeyValue = std::pair<QString, QString>;

// The keys of the first section named `section`, in file order, with their
// values. Key names that no longer fit the key-name buffer are not read.
// A missing or unreadable file gives an empty list.
std::vector<KeyValue> ReadSection(const QString& path, const QString& section);

// The value of the first key `key` of section `section`; `fallback` when the
// file, the section or the key is missing.
QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& fallback = QString());

// Writes `key`=`value` into `section`: an existing key (first match) gets the
// new value, otherwise the key is added at the end of the section, and a
// missing section is appended. Every other line stays as it was. The file is
// replaced in one step. False when it cannot be written.
bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value);

}  // namespace tllang::profile
