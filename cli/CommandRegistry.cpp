#include "cli/CommandRegistry.h"

#include <algorithm>

namespace tlcli {

// A function-local static: registrars in other files may run before any
// namespace-scope object of this file is constructed.
std::vector<CommandInfo>& CommandRegistry::Commands() {
    static std::vector<CommandInfo> commands;
    return commands;
}

void CommandRegistry::Register(const CommandInfo& command) {
    Commands().push_back(command);
}

const CommandInfo* CommandRegistry::Find(const QString& name) {
    for (const CommandInfo& command : Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

std::vector<CommandInfo> CommandRegistry::All() {
    std::vector<CommandInfo> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; });
    return sorted;
}

CommandRegistrar::CommandRegistrar(const char* name, const char* summary, const char* usage,
                                   CommandFunction run) {
    CommandRegistry::Register(
        {QString::fromUtf8(name), QString::fromUtf8(summary), QString::fromUtf8(usage), run});
}

}  // namespace tlcli
