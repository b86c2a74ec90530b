#pragma once
// The function of each tracklark-db command; each receives the arguments after
// the command name and returns the exit code. Listed in the command table
// (CommandRegistry.cpp).
#include <QStringList>

namespace tlcli {

int RunAddCommand(const QStringList& arguments);
int RunAddToPlaylistCommand(const QStringList& arguments);
int RunCheckCommand(const QStringList& arguments);
int RunDeletePlaylistCommand(const QStringList& arguments);
int RunDeleteSongsCommand(const QStringList& arguments);
int RunDumpCommand(const QStringList& arguments);
int RunExportCommand(const QStringList& arguments);
int RunInfoCommand(const QStringList& arguments);
int RunInitCommand(const QStringList& arguments);
int RunNewPlaylistCommand(const QStringList& arguments);
int RunRenamePlaylistCommand(const QStringList& arguments);
int RunSetInfoCommand(const QStringList& arguments);
int RunSetRatingCommand(const QStringList& arguments);

}  // namespace tlcli
