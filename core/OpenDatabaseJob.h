#pragma once
#include "core/Job.h"
#include "db/Catalogue.h"

#include <memory>

namespace tlcore {

// The hidden open-database command's read: the playlist titles of a chosen
// file and, when it has any, every track. A file that is no database fails
// with the status text's key; a track section that cannot be read fails
// with the engine's error and leaves no part of the catalogue.
class OpenDatabaseJob final : public Job {
    Q_OBJECT
public:
    explicit OpenDatabaseJob(QString dbPath, QObject* parent = nullptr);

    const QString& dbPath() const { return dbPath_; }
    // Once finished: what the file holds (no tracks when it has no titles).
    const std::shared_ptr<const tldb::Catalogue>& catalogue() const { return catalogue_; }
    // Once failed: the titles could not be read.
    bool titlesUnreadable() const;
    // Once finished: why the writers refuse this database; empty when they
    // accept it (core/WriteRefusal.h).
    const QString& writeRefusal() const { return writeRefusal_; }

protected:
    void run(JobControl& control) override;

private:
    QString dbPath_;
    std::shared_ptr<const tldb::Catalogue> catalogue_;
    QString writeRefusal_;
};

}  // namespace tlcore
