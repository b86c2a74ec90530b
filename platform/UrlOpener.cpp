#include "platform/UrlOpener.h"

#include <atomic>

namespace platform {
namespace {

// Code without a desktop (the command-line tool, tests) never starts a browser.
class NoUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl&) override { return false; }
};

NoUrlOpener noUrlOpener;
std::atomic<UrlOpener*> installed{nullptr};

}  // namespace

UrlOpener& urlOpener() {
    UrlOpener* current = installed.load(std::memory_order_acquire);
    return current ? *current : noUrlOpener;
}

void setUrlOpener(UrlOpener* replacement) {
    installed.store(replacement, std::memory_order_release);
}

}  // namespace platform
