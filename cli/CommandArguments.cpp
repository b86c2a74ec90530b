#include "cli/CommandArguments.h"

#include "cli/CliOutput.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitCodes.h"

namespace tlcli {

std::optional<int> ParseCommandArguments(QCommandLineParser& parser, const QString& commandName,
                                         const QStringList& arguments, int minPositional,
                                         int maxPositional) {
    const CommandInfo* command = CommandRegistry::Find(commandName);
    const CommandInfo fallback{commandName, {}, commandName, nullptr};
    const CommandInfo& info = command ? *command : fallback;
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("tracklark-db")} + arguments)) {
        return UsageError(info, parser.errorText());
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < minPositional) return UsageError(info, QStringLiteral("missing argument"));
    if (count > maxPositional) {
        return UsageError(info, QStringLiteral("unexpected argument \"%1\"")
                                    .arg(parser.positionalArguments().at(maxPositional)));
    }
    return std::nullopt;
}

}  // namespace tlcli
