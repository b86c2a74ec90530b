// tracklark-db check DB: every broken invariant of the chunk tree, with its offset.
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"

#include "db/DbCheck.h"

namespace tlcli {
namespace {

// Walk errors arrive as "damaged database at offset N (0x..): what"; the line
// names the offset already, so only the "what" is kept.
QString ProblemText(const tldb::DbProblem& problem) {
    const QString prefix = QStringLiteral("damaged database at offset %1 (0x%2): ")
                               .arg(problem.offset)
                               .arg(problem.offset, 0, 16);
    return problem.message.startsWith(prefix) ? problem.message.mid(prefix.size())
                                              : problem.message;
}

}  // namespace

int RunCheckCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto usage = ParseCommandArguments(parser, QStringLiteral("check"), arguments, 1, 1)) {
        return *usage;
    }
    const ResolvedDb db = ResolveDbArgument(parser.positionalArguments().first());
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    std::vector<tldb::DbProblem> problems;
    if (const tldb::DbStatus status = tldb::CheckDatabaseFile(db.dbFile, problems); !status) {
        return ReportDbStatus(status);
    }
    for (const tldb::DbProblem& problem : problems) {
        StdOut() << QStringLiteral("offset %1 (0x%2): %3\n")
                        .arg(problem.offset)
                        .arg(problem.offset, 0, 16)
                        .arg(ProblemText(problem));
    }
    if (problems.empty()) {
        StdOut() << "no problems found\n";
        return kExitOk;
    }
    StdOut() << problems.size()
             << (problems.size() == 1 ? " problem found\n" : " problems found\n");
    return kExitPartial;
}

}  // namespace tlcli
