/*
 * Runs a command's prepared QCommandLineParser over its arguments and checks the count of
 * positional arguments, turning any failure into a printed usage error and its exit code.
 */
#include "cli/CommandArguments.h"

#include "cli/CliOutput.h"
#include "cli/ExitCodes.h"

namespace tlcli {

std::optional<int> ParseCommandArguments(QCommandLineParser& parser, const QString& commandName,
                                         const QStringList& arguments, int minPositional,
                                         int maxPositional) {
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("tracklark-db")} + arguments)) {
        return UsageError(commandName, parser.errorText());
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < minPositional) return UsageError(commandName, QStringLiteral("missing argument"));
    // With maxPositional 2 and four positionals, the one at index 2 (the third) is the one named
    // as unexpected.
    if (count > maxPositional) {
        return UsageError(commandName, QStringLiteral("unexpected argument \"%1\"")
                                           .arg(parser.positionalArguments().at(maxPositional)));
    }
    return std::nullopt;
}

}  // namespace tlcli
