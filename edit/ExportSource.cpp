#include "edit/ExportSource.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace tledit {
namespace {

bool IsSafeStep(const QString& step) {
    return !step.isEmpty() && step != u"." && step != u".." && !step.contains(u'/') &&
           !step.contains(u'\\') && !step.contains(QChar(0));
}

// The steps of ":iPod_Control:Music:F01:ABCD.mp3"; the one leading ':' stands
// for the device's root.
std::optional<QStringList> LocationSteps(const QString& location) {
    QString rest = location;
    if (rest.startsWith(u':')) rest.remove(0, 1);
    if (rest.isEmpty()) return std::nullopt;
    const QStringList steps = rest.split(u':');
    for (const QString& step : steps) {
        if (!IsSafeStep(step)) return std::nullopt;
    }
    return steps;
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

}  // namespace

SongSourceResolver::SongSourceResolver(const QString& deviceRoot)
    : root_(deviceRoot), canonicalRoot_(WithSlash(QFileInfo(deviceRoot).canonicalFilePath())) {}

QString SongSourceResolver::ResolveFolder(const QStringList& steps) {
    const QString key = steps.join(u'/').toLower();
    auto found = folders_.constFind(key);
    if (found != folders_.constEnd()) return *found;
    const QString path = platform::ResolvePathIgnoringCase(root_, steps.join(u'/'));
    folders_.insert(key, path);
    return path;
}

SongSource SongSourceResolver::Resolve(const QString& location) {
    SongSource source;
    const std::optional<QStringList> steps = LocationSteps(location);
    if (!steps) {
        source.deviceFileName = location.section(u':', -1);
        source.problem = SourceProblem::BadLocation;
        return source;
    }
    source.deviceFileName = steps->back();
    const QString folder = ResolveFolder(steps->mid(0, steps->size() - 1));
    const QString path = platform::FindEntryIgnoringCase(folder, source.deviceFileName);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        source.problem = SourceProblem::Missing;
        return source;
    }
    const QString real = info.canonicalFilePath();
    if (!real.startsWith(canonicalRoot_)) {
        source.problem = SourceProblem::OutsideDevice;
        return source;
    }
    const QFileInfo target(real);
    if (!target.isFile()) {
        source.problem = SourceProblem::NotAFile;
        return source;
    }
    source.path = real;
    source.size = target.size();
    return source;
}

}  // namespace tledit
