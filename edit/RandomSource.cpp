/*
 * Gives the process-wide random source, backed by Qt's global generator, for callers that pass
 * none.
 */
#include "edit/RandomSource.h"

#include <QRandomGenerator>

namespace tledit {
namespace {

class GlobalRandomSource final : public RandomSource {
public:
    quint32 Below(quint32 bound) override { return QRandomGenerator::global()->bounded(bound); }
};

}  // namespace

RandomSource& SystemRandomSource() {
    // Created once, on the first call, and shared by every caller.
    static GlobalRandomSource source;
    return source;
}

}  // namespace tledit
