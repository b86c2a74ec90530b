/*
 * Renders a DbDump in two forms: an indented JSON document with one object per playlist and per
 * track, and two aligned text tables built by TextTable. Only the table form passes the texts
 * through VisibleText.
 */
#include "cli/DumpFormat.h"

#include "cli/VisibleText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tlcli {
namespace {

using tldb::SongSlot;
using tldb::TSongInfo;

// Ids go in as qint64 because QJsonValue has no unsigned type; every quint32 fits exactly.
QJsonObject PlaylistToJson(const DumpedPlaylist& playlist) {
    QJsonArray ids;
    for (quint32 id : playlist.trackIds)
        ids.append(qint64(id));
    return {{QStringLiteral("title"), playlist.title},
            {QStringLiteral("master"), playlist.master},
            {QStringLiteral("ordinary"), playlist.ordinary},
            {QStringLiteral("track_ids"), ids}};
}

QJsonObject TrackToJson(const TSongInfo& song) {
    // The id is the track id text parsed back into a number; text that does not parse becomes 0.
    return {{QStringLiteral("id"), qint64(song.TrackIdText().toUInt())},
            {QStringLiteral("title"), song.Title()},
            {QStringLiteral("album"), song.Album()},
            {QStringLiteral("artist"), song.Artist()},
            {QStringLiteral("genre"), song.Genre()},
            {QStringLiteral("comment"), song.Comment()},
            {QStringLiteral("composer"), song.Composer()},
            {QStringLiteral("file_type"), song.FileType()},
            {QStringLiteral("location"), song.Location()},
            {QStringLiteral("size"), qint64(song.FileSize)},
            {QStringLiteral("rating"), int(song.Rating)}};
}

// Rows of cells printed with each column as wide as its widest cell (long
// texts cut so one odd title does not push every row off the screen).
class TextTable {
public:
    // The header row is stored as given, without VisibleText, and its cell count sets the number
    // of columns Render measures.
    explicit TextTable(QStringList header) { rows_.push_back(std::move(header)); }
    void AddRow(QStringList row) {
        for (QString& cell : row)
            cell = VisibleText(cell);
        rows_.push_back(std::move(row));
    }

    QString Render() const {
        // Widths are sized from the header, so rows are expected to have no more cells than the
        // header. Each width is the longest cut cell, capped at kMaxCell: cells of 12 and 55
        // characters give a width of 40.
        std::vector<qsizetype> widths(rows_.front().size(), 0);
        for (const QStringList& row : rows_) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], std::min(Cut(row[c]).size(), kMaxCell));
            }
        }
        QString text;
        for (const QStringList& row : rows_) {
            QString line;
            for (qsizetype c = 0; c < row.size(); ++c) {
                // Each cell is padded to its column width and followed by two spaces; trimming
                // then drops the padding after the last cell and any spaces at the start of the
                // line.
                line += Cut(row[c]).leftJustified(widths[c]) + QStringLiteral("  ");
            }
            text += line.trimmed() + QLatin1Char('\n');
        }
        return text;
    }

private:
    static constexpr qsizetype kMaxCell = 40;
    // A text longer than 40 characters keeps its first 37 and ends in "...", so a cut cell is
    // exactly 40 long.
    static QString Cut(const QString& cell) {
        return cell.size() <= kMaxCell ? cell : cell.left(kMaxCell - 3) + QStringLiteral("...");
    }
    std::vector<QStringList> rows_;
};

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The Items column counts the ids, and the Track ids column lists the same ids separated by
// spaces.
QString PlaylistTable(const DbDump& dump) {
    TextTable table({QStringLiteral("Title"), QStringLiteral("Master"), QStringLiteral("Ordinary"),
                     QStringLiteral("Items"), QStringLiteral("Track ids")});
    for (const DumpedPlaylist& playlist : dump.playlists) {
        QStringList ids;
        for (quint32 id : playlist.trackIds)
            ids.append(QString::number(id));
        table.AddRow({playlist.title, YesNo(playlist.master), YesNo(playlist.ordinary),
                      QString::number(playlist.trackIds.size()), ids.join(QLatin1Char(' '))});
    }
    return table.Render();
}

QString TrackTable(const DbDump& dump) {
    TextTable table({QStringLiteral("Id"), QStringLiteral("Title"), QStringLiteral("Album"),
                     QStringLiteral("Artist"), QStringLiteral("Genre"), QStringLiteral("Comment"),
                     QStringLiteral("Composer"), QStringLiteral("File type"),
                     QStringLiteral("Size"), QStringLiteral("Rating"), QStringLiteral("Location")});
    for (const TSongInfo& song : dump.tracks) {
        table.AddRow({song.TrackIdText(), song.Title(), song.Album(), song.Artist(), song.Genre(),
                      song.Comment(), song.Composer(), song.FileType(),
                      QString::number(song.FileSize), QString::number(song.Rating),
                      song.Location()});
    }
    return table.Render();
}

}  // namespace

QByteArray DumpToJson(const DbDump& dump) {
    QJsonArray playlists;
    for (const DumpedPlaylist& playlist : dump.playlists)
        playlists.append(PlaylistToJson(playlist));
    QJsonArray tracks;
    for (const TSongInfo& song : dump.tracks)
        tracks.append(TrackToJson(song));
    const QJsonObject root{{QStringLiteral("playlists"), playlists},
                           {QStringLiteral("tracks"), tracks}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A count heads each table; because every rendered table ends in a newline, an empty line
// separates the playlist table from the "Tracks:" heading.
QString DumpToTable(const DbDump& dump) {
    return QStringLiteral("Playlists: %1\n%2\nTracks: %3\n%4")
        .arg(dump.playlists.size())
        .arg(PlaylistTable(dump))
        .arg(dump.tracks.size())
        .arg(TrackTable(dump));
}

}  // namespace tlcli
