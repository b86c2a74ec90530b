#pragma once
// Fixtures of the adding-songs tests: a device folder with a database, music
// files made in code (WAV) or with Debian's tools (lame, ffmpeg), a random
// source that plays back fixed numbers, and a progress recorder.
#include "db/ChunkTree.h"
#include "edit/AddProgress.h"
#include "edit/RandomSource.h"
#include "edit/TrackLookup.h"
#include "language/AddSongTexts.h"

#include "tests/support/PcmWav.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>

// Lets GoogleTest show a QString as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace addtest {

// A device: ROOT/<controlName>/iTunes/iTunesDB holding `database`.
class Device {
public:
    explicit Device(const QByteArray& database,
                    const QString& controlName = QStringLiteral("iPod_Control")) {
        const QString itunes = dir_.filePath(controlName + QStringLiteral("/iTunes"));
        QDir().mkpath(itunes);
        dbFile_ = itunes + QStringLiteral("/iTunesDB");
        QFile file(dbFile_);
        if (file.open(QIODevice::WriteOnly)) file.write(database);
        music_ = dir_.filePath(controlName + QStringLiteral("/Music"));
    }
    QString Root() const { return dir_.path(); }
    const QString& DbFile() const { return dbFile_; }
    QString MusicFolder(const QString& name) const { return music_ + u'/' + name; }
    QByteArray Database() const {
        QFile file(dbFile_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList FilesIn(const QString& folderName) const {
        return QDir(MusicFolder(folderName)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir dir_;
    QString dbFile_;
    QString music_;
};

// Plays back the numbers given, then counts up from 0 (so names drawn after
// the script differ).
class ScriptedRandom final : public tledit::RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<quint32> numbers = {}) : numbers_(numbers) {}
    void Push(std::initializer_list<quint32> numbers) { numbers_.insert(numbers_.end(), numbers); }
    quint32 Below(quint32 bound) override {
        if (numbers_.empty()) return counter_++ % bound;
        const quint32 next = numbers_.front();
        numbers_.pop_front();
        return next % bound;
    }

private:
    std::deque<quint32> numbers_;
    quint32 counter_ = 0;
};

// Always 0: every name drawn is "AAAA...".
struct ZeroRandom final : tledit::RandomSource {
    quint32 Below(quint32) override { return 0; }
};

// Records what the batch reports, worded as the window would word it (with
// `text`, English by default); the status is cleared (an empty text) at the end.
struct RecordingProgress final : tledit::AddProgress {
    QStringList statuses, completions, messages;
    int diskInfoRefreshes = 0;
    std::function<void()> onComplete;
    tllang::TextLookup text = tllang::EnglishKeyLookup();
    void Adding(const QString& fileName) override {
        statuses << tllang::AddingStatusText(text, fileName);
    }
    void Finished() override { statuses << QString(); }
    void Copied(const QString& fileName) override {
        completions << tllang::AddCompleteText(text, fileName);
        if (onComplete) onComplete();
    }
    void Refused(tledit::AddOutcome refusal, const QString& fileName) override {
        messages << tllang::AddRefusalText(text, refusal, fileName);
    }
    void DiskInfoChanged() override { ++diskInfoRefreshes; }
};

inline QByteArray WavBytes(quint32 sampleRate, quint16 channels, double seconds) {
    return dbtest::PcmWav(sampleRate, channels, seconds);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool HaveTool(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

inline bool RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The fields of a track chunk and its texts by data type.
struct TrackFields {
    QByteArray header;
    std::map<quint32, QString> texts;
    quint32 totalSize = 0;
    quint32 dataCount = 0;
    quint32 U32(int offset) const {
        return qFromLittleEndian<quint32>(header.constData() + offset);
    }
    quint8 U8(int offset) const { return quint8(header.at(offset)); }
    QString Text(quint32 type) const {
        auto it = texts.find(type);
        return it == texts.end() ? QString() : it->second;
    }
    bool HasText(quint32 type) const { return texts.count(type) != 0; }
};

inline std::optional<TrackFields> ReadTrack(const QByteArray& database, quint32 trackId) {
    const tldb::ByteView bytes(database);
    const std::optional<tledit::FoundTrack> found = tledit::FindTrackById(bytes, trackId);
    if (!found) return std::nullopt;
    TrackFields fields;
    fields.header = database.mid(found->track.start, found->track.headerSize);
    fields.totalSize = found->track.totalSize;
    fields.dataCount = found->track.dataCount;
    for (const tldb::DataChunkRef& chunk : tldb::ListDataChunks(bytes, found->track)) {
        if (tldb::IsStringDataType(chunk.dataType))
            fields.texts[chunk.dataType] = tldb::ReadStringText(bytes, chunk);
    }
    return fields;
}

}  // namespace addtest
