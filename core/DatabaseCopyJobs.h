#pragma once
#include "core/Job.h"

namespace tlcore {

// The menu's backup: copies the device's database over its backup copy,
// atomically (the old copy or the complete one). Fails when there is no
// database or the copy cannot be written.
class BackupJob final : public Job {
    Q_OBJECT
public:
    explicit BackupJob(QString deviceRoot, QObject* parent = nullptr);

protected:
    void run(JobControl& control) override;

private:
    QString root_;
};

// The menu's restore: copies the backup copy over the database, atomically.
// Fails when there is no backup copy or the database cannot be written; the
// database is then byte for byte as it was.
class RestoreJob final : public Job {
    Q_OBJECT
public:
    explicit RestoreJob(QString deviceRoot, QObject* parent = nullptr);

    const QString& deviceRoot() const { return root_; }

protected:
    void run(JobControl& control) override;

private:
    QString root_;
};

}  // namespace tlcore
