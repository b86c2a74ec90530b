#pragma once
#include <QList>
#include <QString>

namespace platform {

// One mounted file system as the device scan sees it. The list of volumes
// replaces the drive letters of older systems: its order (by root path) is the
// order in which volumes are tried.
struct Volume {
    QString root;            // the mount point, absolute, without trailing '/'
    bool removable = false;  // only removable volumes may hold the device

    friend bool operator==(const Volume&, const Volume&) = default;
};

// Where the volume list comes from: the real mount table or a fake in tests.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // Every volume currently mounted, in the order the device scan tries them.
    virtual QList<Volume> Volumes() const = 0;
};

// Sorts by root and drops repeated roots (the first entry wins), so the scan
// order is stable between calls.
void SortVolumesByRoot(QList<Volume>& volumes);

}  // namespace platform
