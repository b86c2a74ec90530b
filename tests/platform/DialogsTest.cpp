/*
 * Checks the global dialog set. With none installed, platform::dialogs() gives a silent set that
 * shows nothing and cancels every question. ScopedDialogs installs a ScriptedDialogs for its scope
 * and puts the previous set back afterwards. ScriptedDialogs records each call in order and
 * answers from queues filled beforehand, an empty queue giving the cancel answer. An optional hook
 * sees each call before it is answered.
 */
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

using platform::DialogCall;
using platform::MessageIcon;

// Passing nullptr resets to the silent fallback, so the outcome does not depend on what an earlier
// test left installed.
TEST(Dialogs, WithoutAnInstalledSetNothingIsShownAndEverythingIsCancelled) {
    platform::setDialogs(nullptr);
    platform::Dialogs& silent = platform::dialogs();
    silent.showMessage(QStringLiteral("text"), QStringLiteral("caption"), MessageIcon::Error);
    EXPECT_FALSE(silent.askYesNo(QStringLiteral("?"), QStringLiteral("caption")));
    EXPECT_TRUE(silent.chooseOpenFiles({}, {}, {}, true).isEmpty());
    EXPECT_TRUE(silent.chooseSaveFile({}, {}, {}).isEmpty());
    EXPECT_TRUE(silent.chooseFolder({}, {}).isEmpty());
}

TEST(ScriptedDialogs, RecordsEveryCallAndAnswersFromItsQueues) {
    platform::ScriptedDialogs scripted;
    {
        platform::ScopedDialogs installed(scripted);
        ASSERT_EQ(&platform::dialogs(), &scripted);

        // Answers are queued per dialog kind. Nothing is queued for the save dialog, so it returns
        // an empty path.
        scripted.queueYesNo(true);
        scripted.queueOpenFiles({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")});
        scripted.queueFolder(QStringLiteral("/music"));

        platform::dialogs().showMessage(QStringLiteral("Hello"), QStringLiteral("WARNING!"),
                                        MessageIcon::Warning, true);
        EXPECT_TRUE(platform::dialogs().askYesNo(QStringLiteral("Sure?"), QStringLiteral("Q")));
        EXPECT_FALSE(platform::dialogs().askYesNo(QStringLiteral("Again?"), QStringLiteral("Q")))
            << "an empty queue answers no";
        EXPECT_EQ(platform::dialogs().chooseOpenFiles(QStringLiteral("Add"), QStringLiteral("/"),
                                                      QStringLiteral("Media (*.mp3)"), true),
                  (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}));
        EXPECT_EQ(platform::dialogs().chooseFolder(QStringLiteral("Browse"), QString()),
                  QStringLiteral("/music"));
        EXPECT_TRUE(platform::dialogs().chooseSaveFile(QStringLiteral("Save"), {}, {}).isEmpty());
    }
    EXPECT_NE(&platform::dialogs(), &scripted) << "the scope puts the previous set back";

    // Six calls were made: the message, two yes/no questions, open files, folder and save file. So
    // index 2 is the second question, 3 the open-files call and 5 the save call.
    const std::vector<DialogCall> calls = scripted.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, DialogCall::Kind::Message);
    EXPECT_EQ(calls[0].text, QStringLiteral("Hello"));
    EXPECT_EQ(calls[0].caption, QStringLiteral("WARNING!"));
    EXPECT_EQ(calls[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(calls[0].topmost);
    EXPECT_EQ(calls[2].text, QStringLiteral("Again?"));
    EXPECT_EQ(calls[3].kind, DialogCall::Kind::OpenFiles);
    EXPECT_EQ(calls[3].filter, QStringLiteral("Media (*.mp3)"));
    EXPECT_TRUE(calls[3].multiple);
    EXPECT_EQ(calls[5].kind, DialogCall::Kind::SaveFile);
    EXPECT_EQ(scripted.messages(), QStringList{QStringLiteral("Hello")});
}

TEST(ScriptedDialogs, HookSeesTheCallBeforeItIsAnswered) {
    platform::ScriptedDialogs scripted;
    QString seen;
    // The hook runs before the answer is taken from the queue, so the yes it queues is the one
    // askYesNo returns.
    scripted.setOnCall([&](const DialogCall& call) {
        seen = call.text;
        scripted.queueYesNo(true);  // answering from inside the hook must not deadlock
    });
    EXPECT_TRUE(scripted.askYesNo(QStringLiteral("Delete?"), QStringLiteral("Message")));
    EXPECT_EQ(seen, QStringLiteral("Delete?"));
}
