#pragma once
#include "db/ChecksumScheme.h"

#include <QString>

#include <optional>

namespace tldb {

struct IpodModel {
    QString number;  // "B029"
    QString family;  // "iPod classic"
    ChecksumScheme scheme = ChecksumScheme::None;
};

// The model a SysInfo "ModelNumStr" names ("xB029", "MA002" or "B029"): its
// leading region letter is dropped when that leaves a known number. None for
// numbers not in the table (the table holds what libgpod 0.8.3 knows).
std::optional<IpodModel> FindIpodModel(const QString& modelNumStr);

}  // namespace tldb
