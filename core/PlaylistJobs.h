#pragma once
// The playlist commands as jobs of the core, started with
// LibrarySession::Start: a new playlist, a rename and a deletion each rewrite
// the database and then read the playlist titles again (the tracks stay as
// they were); songs added to a playlist read nothing again, since the
// catalogue holds no playlist's items (a playlist's songs are read from the
// file whenever it is listed).
#include "core/Job.h"
#include "db/Catalogue.h"
#include "edit/AddSongToPlaylist.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tlcore {

// The base of the three jobs that change the playlist titles: the rewrite
// (run by the subclass), then the titles read again into a copy of the
// catalogue shown when the job was asked for.
class PlaylistTitlesJob : public Job {
    Q_OBJECT
public:
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return after_; }

protected:
    PlaylistTitlesJob(QString dbPath, std::shared_ptr<const tldb::Catalogue> before,
                      QObject* parent);
    void run(JobControl& control) final;
    // The rewrite, on the worker thread; throws tldb::DbError.
    virtual void rewrite(const QString& dbPath) = 0;

private:
    QString dbPath_;
    std::shared_ptr<const tldb::Catalogue> before_;
    std::shared_ptr<const tldb::Catalogue> after_;
};

// An empty playlist under the first free generated name, appended to every
// playlist section.
class NewPlaylistJob final : public PlaylistTitlesJob {
    Q_OBJECT
public:
    NewPlaylistJob(QString dbPath, std::shared_ptr<const tldb::Catalogue> before,
                   QObject* parent = nullptr);
    // Once finished: the name chosen; empty when the database has no
    // playlist section to take it (nothing was written).
    const QString& name() const { return name_; }

protected:
    void rewrite(const QString& dbPath) override;

private:
    QString name_;
};

class RenamePlaylistJob final : public PlaylistTitlesJob {
    Q_OBJECT
public:
    RenamePlaylistJob(QString dbPath, QString oldTitle, QString newTitle,
                      std::shared_ptr<const tldb::Catalogue> before, QObject* parent = nullptr);
    const QString& newTitle() const { return newTitle_; }
    // Once finished: the playlists renamed (0: none had the old title, as a
    // master listed under the device's name has none; nothing was written).
    int renamed() const { return renamed_; }

protected:
    void rewrite(const QString& dbPath) override;

private:
    QString oldTitle_;
    QString newTitle_;
    int renamed_ = 0;
};

// The ordinary playlist of that title (never the master or the podcast
// playlist), in every playlist section.
class DeletePlaylistJob final : public PlaylistTitlesJob {
    Q_OBJECT
public:
    DeletePlaylistJob(QString dbPath, QString title, std::shared_ptr<const tldb::Catalogue> before,
                      QObject* parent = nullptr);

protected:
    void rewrite(const QString& dbPath) override;

private:
    QString title_;
};

// The songs with these ids, in the order given, into every ordinary playlist
// of that title, committed once.
class AddToPlaylistJob final : public Job {
    Q_OBJECT
public:
    AddToPlaylistJob(QString dbPath, QString title, QStringList trackIdTexts,
                     QObject* parent = nullptr);
    // Once finished: what was written, or why nothing was.
    const tledit::PlaylistAddition& addition() const { return addition_; }

protected:
    void run(JobControl& control) override;

private:
    QString dbPath_;
    QString title_;
    QStringList trackIdTexts_;
    tledit::PlaylistAddition addition_;
};

}  // namespace tlcore
