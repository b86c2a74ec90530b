// tracklark-db: the command-line tool over the database engine. Each command
// is listed in the command table (CommandRegistry.cpp); this file only dispatches.
#include "cli/CliOutput.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitCodes.h"

#include "db/DeviceWriteLock.h"
#include "platform/FileNameBytes.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>

using namespace tlcli;

namespace {

bool IsHelpOption(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

void PrintProgramHelp(QTextStream& stream) {
    stream << "usage: tracklark-db COMMAND [OPTIONS] DB\n"
              "       tracklark-db help COMMAND\n\n"
              "DB is an iTunesDB file or the root folder of the device (the folder that\n"
              "holds iPod_Control).\n\nCommands:\n";
    for (const CommandInfo& command : CommandRegistry::All()) {
        stream << "  " << QString(command.name).leftJustified(18) << command.summary << '\n';
    }
    stream << "\nExit codes: 0 fine, 1 problems found or some files not added, 2 the\n"
              "database cannot be read or is refused, 64 usage error, 75 the device is\n"
              "busy (another program is writing to it; try again). A writer waits up to\n"
              "TRACKLARK_WRITER_WAIT seconds (default 30) for another one.\n";
}

int Dispatch(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        PrintError(QStringLiteral("no command given (try tracklark-db --help)"));
        return kExitUsage;
    }
    const QString& first = arguments.first();
    if (IsHelpOption(first) || (first == QLatin1String("help") && arguments.size() == 1)) {
        PrintProgramHelp(StdOut());
        return kExitOk;
    }
    const bool helpFor = first == QLatin1String("help");
    const QString name = helpFor ? arguments.at(1) : first;
    const CommandInfo* command = CommandRegistry::Find(name);
    if (!command) {
        PrintError(QStringLiteral("unknown command \"%1\" (try tracklark-db --help)").arg(name));
        return kExitUsage;
    }
    const QStringList rest = arguments.mid(helpFor ? 2 : 1);
    if (helpFor || std::any_of(rest.begin(), rest.end(), IsHelpOption)) {
        PrintCommandHelp(*command);
        return kExitOk;
    }
    return command->run(rest);
}

// TRACKLARK_WRITER_WAIT (seconds) overrides how long a writer waits for
// another one on the same device.
void ApplyWriterWait() {
    bool ok = false;
    const double seconds = qEnvironmentVariable("TRACKLARK_WRITER_WAIT").toDouble(&ok);
    if (ok && seconds >= 0)
        tldb::SetWriterLockWait(std::chrono::milliseconds(qint64(seconds * 1000)));
}

// An argument that is not valid UTF-8 would reach the database with U+FFFD in
// place of its bytes. Names of existing files are let through (the file
// system's names are bytes).
std::optional<int> RefuseInvalidUtf8(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(argv[i]));  // decodes when converted
        struct stat info {};
        if (!utf8.hasError() || ::stat(argv[i], &info) == 0) continue;
        PrintError(QStringLiteral("argument %1 is not valid UTF-8").arg(i));
        return kExitUsage;
    }
    return std::nullopt;
}

// The arguments as the engine takes file names: a name of an existing file
// that is not UTF-8 keeps its bytes (platform/FileNameBytes.h), where
// QCoreApplication::arguments() would turn them into U+FFFD.
QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << platform::DecodeFileName(QByteArray(argv[i]));
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto refused = RefuseInvalidUtf8(argc, argv)) return *refused;
    QCoreApplication app(argc, argv);
    ApplyWriterWait();
    QCoreApplication::setApplicationName(QStringLiteral("tracklark-db"));
    const int exitCode = Dispatch(Arguments(argc, argv));
    FlushOutput();
    return exitCode;
}
