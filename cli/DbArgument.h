#pragma once
// The DB argument of every command: an iTunesDB file, or the root folder of a
// device (the folder that holds iPod_Control), where the database is found as
// tldb::DeviceDatabaseFile says.
#include <QString>

namespace tlcli {

struct ResolvedDb {
    QString dbFile;      // the iTunesDB file to read or edit
    QString deviceRoot;  // the folder holding iPod_Control; empty when unknown
    QString error;       // why the argument names no database; empty on success

    bool ok() const { return error.isEmpty(); }
};

// A file argument is taken as the database as it stands (its device root is
// found when it sits at iPod_Control/iTunes/iTunesDB). A folder argument must
// hold iPod_Control/iTunes/iTunesDB.
ResolvedDb ResolveDbArgument(const QString& argument);

}  // namespace tlcli
