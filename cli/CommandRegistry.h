#pragma once
// The commands of tracklark-db: one table in CommandRegistry.cpp, sorted by
// name, lists each command's name, summary, usage line and function. A new
// command is a file under commands/ that defines its function (declared in
// commands/Commands.h) plus one line in that table.
#include <QAnyStringView>
#include <QLatin1StringView>
#include <QStringList>

#include <span>

namespace tlcli {

using CommandFunction = int (*)(const QStringList& arguments);

struct CommandInfo {
    QLatin1StringView name;
    QLatin1StringView summary;  // one line for the command list of --help
    QLatin1StringView usage;    // "dump [--json] DB", without the program name
    CommandFunction run = nullptr;
};

class CommandRegistry {
public:
    // nullptr when no command has that name.
    static const CommandInfo* Find(QAnyStringView name);
    // Every command, sorted by name.
    static std::span<const CommandInfo> All();
};

}  // namespace tlcli
