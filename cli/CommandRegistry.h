#pragma once
// Commands of tracklark-db register themselves: each command file ends with
//
//   TRACKLARK_DB_COMMAND(dump, "Print what the readers see",
//                        "dump [--json] DB", RunDumpCommand)
//
// where RunDumpCommand is `int (const QStringList& arguments)` and receives the
// arguments after the command name. The files are compiled straight into the
// executable (not a static library), so the registrar objects are never
// dropped by the linker.
#include <QString>
#include <QStringList>

#include <vector>

namespace tlcli {

using CommandFunction = int (*)(const QStringList& arguments);

struct CommandInfo {
    QString name;
    QString summary;  // one line for the command list of --help
    QString usage;    // "dump [--json] DB", without the program name
    CommandFunction run = nullptr;
};

class CommandRegistry {
public:
    static void Register(const CommandInfo& command);
    // nullptr when no command has that name.
    static const CommandInfo* Find(const QString& name);
    // Every command, sorted by name.
    static std::vector<CommandInfo> All();

private:
    static std::vector<CommandInfo>& Commands();
};

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, const char* usage, CommandFunction run);
};

}  // namespace tlcli

#define TRACKLARK_DB_COMMAND(name, summary, usage, function)                                  \
    namespace {                                                                               \
    const ::tlcli::CommandRegistrar tracklarkDbCommandRegistrar_##name(#name, summary, usage, \
                                                                       function);             \
    }
