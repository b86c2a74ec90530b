#pragma once
// Where the random choices of adding songs come from (the music folder, the
// letters of a device file name). Injected, so tests can fix the numbers.
#include <QtGlobal>

namespace tledit {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to bound - 1; bound is at least 1.
    virtual quint32 Below(quint32 bound) = 0;
};

// The system's random source (QRandomGenerator::global(), seeded once by the
// operating system and safe from any thread). Adding songs uses it unless a
// caller passes another.
RandomSource& SystemRandomSource();

}  // namespace tledit
