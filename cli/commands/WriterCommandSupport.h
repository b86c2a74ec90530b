#pragma once
// Pieces the writer commands (rename-playlist, set-info, ...) share: the DB
// argument, checks of ids, ratings and titles made before the database is
// touched (a failed check is a usage error, exit 64), and the engine's status.
#include "cli/CliOutput.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"

#include "db/DbError.h"
#include "edit/WriterInputs.h"

#include <QString>

#include <functional>
#include <optional>

namespace tlcli::writers {

// The database file named by `argument` (a file or a device root); on failure
// the error is printed and the exit code returned.
inline std::optional<int> ResolveWritableDb(const QString& argument, QString& dbFile) {
    const ResolvedDb db = ResolveDbArgument(argument);
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    dbFile = db.dbFile;
    return std::nullopt;
}

// Runs an input check of the edit library; its refusal becomes a usage error.
inline std::optional<int> CheckInput(const QString& commandName,
                                     const std::function<void()>& check) {
    try {
        check();
        return std::nullopt;
    } catch (const tldb::DbError& error) {
        return UsageError(commandName, error.message());
    }
}

inline std::optional<int> CheckTitle(const QString& commandName, const QString& title) {
    return CheckInput(commandName, [&] {
        if (title.isEmpty())
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("a playlist title cannot be empty"));
        tledit::RequirePlaylistTitle(title);
    });
}

// A rating 0..100 given as text.
inline std::optional<int> ParseRating(const QString& commandName, const QString& text,
                                      int& rating) {
    return CheckInput(commandName, [&] {
        bool ok = false;
        rating = text.toInt(&ok, 10);
        if (!ok)
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("rating \"%1\" is not a number").arg(text));
        tledit::RequireRating(rating);
    });
}

// Exit code for a finished engine call: 0, or the status printed and 2.
inline int Finish(const tldb::DbStatus& status) {
    return status ? int(kExitOk) : ReportDbStatus(status);
}

}  // namespace tlcli::writers
