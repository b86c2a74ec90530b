#pragma once
// File names are bytes. Qt 6 decodes them as UTF-8 (QFile::decodeName is
// fromLocal8Bit) and turns a byte that is no part of valid UTF-8 into U+FFFD,
// after which the name opens nothing. A name decoded here keeps such a byte as
// the lone surrogate U+DC80 + (byte − 0x80) ("surrogate escape"), so it can be
// turned back into the very bytes; a name that is valid UTF-8 decodes as Qt
// decodes it.
#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

QString DecodeFileName(const QByteArray& bytes);

// The bytes DecodeFileName was given; a name without escapes is its UTF-8.
QByteArray EncodeFileName(const QString& name);

// True when the name holds escaped bytes: Qt and the libraries that take
// names as text cannot open it as it stands.
bool HasEscapedBytes(const QString& name);

// The name as text for people and for the texts stored from it (a title
// taken from the file name): each escaped byte shown as U+FFFD, as Qt shows it.
QString DisplayFileName(const QString& name);

// One entry of a folder, its name decoded as DecodeFileName does.
struct FolderEntry {
    QString name;
    bool isFolder = false;  // a folder, or a link to one
    bool isLink = false;
};

// The entries of `folder` (which may hold escaped bytes) but "." and "..",
// in no particular order; none when it cannot be read. Unlike Qt's listing,
// a name that is not UTF-8 stays one that opens its file.
std::vector<FolderEntry> ListFolder(const QString& folder);

// Whether `path` (which may hold escaped bytes) is a folder, links followed.
bool IsFolder(const QString& path);

// A path for the readers (Qt, TagLib, MediaInfo, libmpg123) to a file whose
// name holds escaped bytes: a symbolic link to it, made in a private temporary
// folder under the file's DisplayFileName, so the readers see the same name a
// person does; it lives as long as this object. Any other path is passed on
// unchanged, and so is one for which no link can be made.
class ReadablePath {
public:
    explicit ReadablePath(const QString& path);
    ~ReadablePath();
    ReadablePath(const ReadablePath&) = delete;
    ReadablePath& operator=(const ReadablePath&) = delete;

    const QString& Path() const { return path_; }

private:
    QString folder_;  // the private folder, when one was made
    QString link_;    // the link in it, when one was made
    QString path_;
};

}  // namespace platform
