#include "app/window/PlaylistCaptionDelegate.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPersistentModelIndex>

namespace tlapp {

PlaylistCaptionDelegate::PlaylistCaptionDelegate(MayEdit mayEdit, Edited edited, QObject* parent)
    : QStyledItemDelegate(parent), mayEdit_(std::move(mayEdit)), edited_(std::move(edited)) {}

// No editor, no edit: the view then stays as it was.
QWidget* PlaylistCaptionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    if (!mayEdit_()) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor != nullptr) ++openEditors_;
    return editor;
}

void PlaylistCaptionDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    --openEditors_;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// The confirmed text is handed on once the editor has closed: what the window
// does with it (a message box, the editor opened again) must not run inside
// the editor's own commit.
void PlaylistCaptionDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                           const QModelIndex& index) const {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    QMetaObject::invokeMethod(
        const_cast<PlaylistCaptionDelegate*>(this),
        [this, node = QPersistentModelIndex(index), text = line->text()] {
            if (node.isValid()) edited_(node, text);
        },
        Qt::QueuedConnection);
}

}  // namespace tlapp
