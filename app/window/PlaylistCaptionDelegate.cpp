#include "app/window/PlaylistCaptionDelegate.h"

#include <QLineEdit>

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

// The confirmed text is handed on at once, before anything the same click
// does next (a click on another node commits the edit first, then selects).
void PlaylistCaptionDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                           const QModelIndex& index) const {
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) edited_(index, line->text());
}

}  // namespace tlapp
