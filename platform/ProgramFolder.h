#pragma once
#include <QString>

namespace platform {

// The folder of the running executable, ending in '/'. Every program-relative
// path (the language folder, for one) is formed by appending to it.
QString ProgramFolder();

// Tests point the program folder somewhere else; an empty text restores the real one.
void OverrideProgramFolder(const QString& folder);

// The entry of `folder` whose name equals `name` ignoring letter case, as a full
// path; the exact spelling wins when several match. Empty when none exists.
QString FindEntryIgnoringCase(const QString& folder, const QString& name);

// Resolves a '/'-separated relative path under `root` one component at a time,
// ignoring letter case (device and Windows-born names: "lang" == "Lang",
// "iPod_Control" == "IPOD_CONTROL"). Components that do not exist keep the
// spelling given, so the result can name a file still to be created.
QString ResolvePathIgnoringCase(const QString& root, const QString& relative);

}  // namespace platform
