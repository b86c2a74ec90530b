#include "platform/Dialogs.h"

#include <atomic>

namespace platform {
namespace {

// Shows nothing and answers like a user who cancels everything; code running
// without a GUI (tools, worker tests) must never wait for a person.
class SilentDialogs final : public Dialogs {
public:
    void showMessage(const QString&, const QString&, MessageIcon, bool) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
    QStringList chooseOpenFiles(const QString&, const QString&, const QString&, bool) override {
        return {};
    }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

SilentDialogs silentDialogs;
std::atomic<Dialogs*> installed{nullptr};

}  // namespace

Dialogs& dialogs() {
    Dialogs* current = installed.load(std::memory_order_acquire);
    return current ? *current : silentDialogs;
}

void setDialogs(Dialogs* replacement) {
    installed.store(replacement, std::memory_order_release);
}

}  // namespace platform
