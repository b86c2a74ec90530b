/*
 * Runs the input check first, opens the database for writing, and commits the edited buffer only
 * when the edit reports a change.
 */
#include "edit/DatabaseRewrite.h"

#include "edit/WritableDatabase.h"

namespace tledit {

tldb::DbStatus RewriteDatabase(const QString& dbFile,
                               const std::function<bool(tldb::DbEditBuffer&)>& edit,
                               const std::function<void()>& checkInputs) {
    return tldb::CatchDbError([&] {
        if (checkInputs) checkInputs();
        tldb::DbEditBuffer buffer = OpenDatabaseForWriting(dbFile);
        if (edit(buffer)) buffer.Commit();
    });
}

}  // namespace tledit
