#pragma once
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace tlcli {

// Parses the arguments after the command name with `parser` (options set up
// by the command). An unknown option, a missing option value or a number of
// positional arguments outside [minPositional, maxPositional] is reported as
// a usage error: the result is then the exit code to return. std::nullopt
// means the arguments are fine.
std::optional<int> ParseCommandArguments(QCommandLineParser& parser, const QString& commandName,
                                         const QStringList& arguments, int minPositional,
                                         int maxPositional);

}  // namespace tlcli
