#pragma once
#include "platform/Dialogs.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace platform {

// One dialog the program asked for, with everything it passed.
struct DialogCall {
    enum class Kind { Message, YesNo, OpenFiles, SaveFile, Folder };
    Kind kind = Kind::Message;
    QString text;     // message and question text
    QString caption;  // box caption or dialog title
    MessageIcon icon = MessageIcon::None;
    bool topmost = false;
    QString folder;
    QString filter;
    bool multiple = false;
};

// Dialogs for tests: records every call and answers from queues filled in
// advance. An empty queue answers like a user who cancels ("no", nothing
// chosen). Safe to call from several threads.
class ScriptedDialogs final : public Dialogs {
public:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon,
                     bool topmost = false) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QStringList chooseOpenFiles(const QString& caption, const QString& folder,
                                const QString& filter, bool multiple) override;
    QString chooseSaveFile(const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;

    void queueYesNo(bool answer);
    void queueOpenFiles(const QStringList& files);
    void queueSaveFile(const QString& file);
    void queueFolder(const QString& folder);

    // Runs while the dialog would be open, before it answers (for tests that
    // look at the program's state at that moment).
    void setOnCall(std::function<void(const DialogCall&)> hook);

    std::vector<DialogCall> calls() const;
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    void clear();

private:
    void record(const DialogCall& call);

    mutable QMutex mutex_;
    std::vector<DialogCall> calls_;
    std::deque<bool> yesNo_;
    std::deque<QStringList> openFiles_;
    std::deque<QString> saveFiles_;
    std::deque<QString> folders_;
    std::function<void(const DialogCall&)> onCall_;
};

// Installs a set of dialogs for one scope and puts the previous set back.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& replacement) : previous_(&dialogs()) {
        setDialogs(&replacement);
    }
    ~ScopedDialogs() { setDialogs(previous_); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

}  // namespace platform
