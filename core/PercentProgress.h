#pragma once
#include <functional>

namespace tlcore {

// Turns "item i of count" into whole percentages, trunc(i / count * 100), and
// passes each one on only when it differs from the one before: a fill over
// tens of thousands of songs then sends at most 101 progress events, in order.
class PercentProgress {
public:
    explicit PercentProgress(std::function<void(int)> report) : report_(std::move(report)) {}

    void step(long long done, long long count) {
        if (count <= 0) return;
        const int percent = static_cast<int>(done * 100 / count);
        if (percent == last_) return;
        last_ = percent;
        report_(percent);
    }

private:
    std::function<void(int)> report_;
    int last_ = -1;
};

}  // namespace tlcore
