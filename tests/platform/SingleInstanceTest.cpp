/*
 * Checks where SingleInstance puts its lock file, and that only one holder gets the lock at a
 * time. This holds both within this process and against a forked child holding it through
 * LockHoldingChild. RuntimeDirScope sets XDG_RUNTIME_DIR for one test, and unique names keep
 * repeated or parallel runs from sharing a lock.
 */
#include "platform/SingleInstance.h"

#include "platform/Files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include "tests/platform/LockHoldingChild.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets or clears XDG_RUNTIME_DIR for one test and restores it afterwards.
class RuntimeDirScope {
public:
    // A null QByteArray unsets the variable, whereas an empty but non-null one would set it to
    // empty.
    explicit RuntimeDirScope(const QByteArray& value)
        : hadValue_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")),
          oldValue_(qgetenv("XDG_RUNTIME_DIR")) {
        if (value.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", value);
    }
    ~RuntimeDirScope() {
        if (hadValue_)
            qputenv("XDG_RUNTIME_DIR", oldValue_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    bool hadValue_;
    QByteArray oldValue_;
};

QString uniqueName() {
    return QStringLiteral("TrackLarkTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

TEST(SingleInstance, LivesInTheRuntimeFolderWhenThereIsOne) {
    QTemporaryDir runtime;
    RuntimeDirScope scope(QFile::encodeName(runtime.path()));
    platform::SingleInstance instance(QStringLiteral("TrackLark"));
    EXPECT_EQ(instance.lockFilePath(), runtime.path() + QStringLiteral("/TrackLark.lock"));
}

TEST(SingleInstance, CarriesTheUserIdInTheTemporaryFolder) {
    RuntimeDirScope scope{QByteArray()};
    platform::SingleInstance instance(QStringLiteral("TrackLark"));
    // Without a runtime folder the lock goes to the shared temporary folder, where the user id in
    // the name gives each user a lock of their own.
    EXPECT_EQ(instance.lockFilePath(), platform::TempDir() + QStringLiteral("TrackLark-") +
                                           QString::number(::getuid()) + QStringLiteral(".lock"));
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstIsGone) {
    const QString name = uniqueName();
    auto first = std::make_unique<platform::SingleInstance>(name);
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()) << "asking again keeps the lock";

    platform::SingleInstance second(name);
    EXPECT_FALSE(second.acquire());

    // Destroying the first holder lets go of the lock, so the second can take it; the file is then
    // removed by hand.
    first.reset();
    EXPECT_TRUE(second.acquire());
    QFile::remove(second.lockFilePath());
}

TEST(SingleInstance, LockOfAnotherProcessIsSeenAndDropsWhenThatProcessEnds) {
    const QString name = uniqueName();
    LockHoldingChild child(name);
    ASSERT_TRUE(child.locked());

    platform::SingleInstance here(name);
    EXPECT_FALSE(here.acquire());

    child.end();  // the process ends without unlocking anything itself
    // The lock follows the child process: once the child has exited, this process takes the lock.
    EXPECT_TRUE(here.acquire());
    QFile::remove(here.lockFilePath());
}
