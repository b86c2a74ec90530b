/*
 * Test dialogs that log each request and answer it from queues filled beforehand, one queue per
 * kind of dialog. Every dialog method first builds a DialogCall and passes it to record. Record
 * appends the call under the mutex, then runs the onCall hook with the mutex released. Only after
 * that does the method lock again and take the next queued answer, so a hook can queue the answer
 * to the very call it sees. An empty queue gives the cancel-like default: false, an empty list or
 * an empty string.
 */
#include "platform/ScriptedDialogs.h"

#include <QMutexLocker>

namespace platform {
namespace {

// Pops and returns the oldest queued answer, or whenEmpty when nothing is queued; every caller
// here holds mutex_. With {true, false} queued, two calls give true then false, and a third gives
// whenEmpty.
template <typename T>
T takeFront(std::deque<T>& queue, T whenEmpty) {
    if (queue.empty()) return whenEmpty;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

void ScriptedDialogs::record(const DialogCall& call) {
    // The hook is copied under the lock, so setOnCall on another thread cannot swap it while it
    // runs.
    std::function<void(const DialogCall&)> hook;
    {
        QMutexLocker lock(&mutex_);
        calls_.push_back(call);
        hook = onCall_;
    }
    if (hook) hook(call);  // outside the lock: the hook may queue answers
}

void ScriptedDialogs::showMessage(const QString& text, const QString& caption, MessageIcon icon,
                                  bool topmost) {
    DialogCall call;
    call.kind = DialogCall::Kind::Message;
    call.text = text;
    call.caption = caption;
    call.icon = icon;
    call.topmost = topmost;
    record(call);
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString& caption) {
    DialogCall call;
    call.kind = DialogCall::Kind::YesNo;
    call.text = text;
    call.caption = caption;
    call.icon = MessageIcon::Question;
    record(call);
    // Locked again only after record, because the hook may just have queued this call's answer.
    QMutexLocker lock(&mutex_);
    return takeFront(yesNo_, false);
}

QStringList ScriptedDialogs::chooseOpenFiles(const QString& caption, const QString& folder,
                                             const QString& filter, bool multiple) {
    DialogCall call;
    call.kind = DialogCall::Kind::OpenFiles;
    call.caption = caption;
    call.folder = folder;
    call.filter = filter;
    call.multiple = multiple;
    record(call);
    QMutexLocker lock(&mutex_);
    return takeFront(openFiles_, QStringList());
}

QString ScriptedDialogs::chooseSaveFile(const QString& caption, const QString& folder,
                                        const QString& filter) {
    DialogCall call;
    call.kind = DialogCall::Kind::SaveFile;
    call.caption = caption;
    call.folder = folder;
    call.filter = filter;
    record(call);
    QMutexLocker lock(&mutex_);
    return takeFront(saveFiles_, QString());
}

QString ScriptedDialogs::chooseFolder(const QString& caption, const QString& folder) {
    DialogCall call;
    call.kind = DialogCall::Kind::Folder;
    call.caption = caption;
    call.folder = folder;
    record(call);
    QMutexLocker lock(&mutex_);
    return takeFront(folders_, QString());
}

void ScriptedDialogs::queueYesNo(bool answer) {
    QMutexLocker lock(&mutex_);
    yesNo_.push_back(answer);
}

void ScriptedDialogs::queueOpenFiles(const QStringList& files) {
    QMutexLocker lock(&mutex_);
    openFiles_.push_back(files);
}

void ScriptedDialogs::queueSaveFile(const QString& file) {
    QMutexLocker lock(&mutex_);
    saveFiles_.push_back(file);
}

void ScriptedDialogs::queueFolder(const QString& folder) {
    QMutexLocker lock(&mutex_);
    folders_.push_back(folder);
}

void ScriptedDialogs::setOnCall(std::function<void(const DialogCall&)> hook) {
    QMutexLocker lock(&mutex_);
    onCall_ = std::move(hook);
}

std::vector<DialogCall> ScriptedDialogs::calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

QStringList ScriptedDialogs::messages() const {
    QMutexLocker lock(&mutex_);
    QStringList texts;
    for (const DialogCall& call : calls_) {
        if (call.kind == DialogCall::Kind::Message) texts.append(call.text);
    }
    return texts;
}

// Empties the log and every answer queue; the onCall hook stays installed.
void ScriptedDialogs::clear() {
    QMutexLocker lock(&mutex_);
    calls_.clear();
    yesNo_.clear();
    openFiles_.clear();
    saveFiles_.clear();
    folders_.clear();
}

}  // namespace platform
