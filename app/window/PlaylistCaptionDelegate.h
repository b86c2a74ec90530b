#pragma once
#include <QStyledItemDelegate>

#include <functional>

namespace tlapp {

// The tree's caption editor for renaming a playlist. It opens only where the
// window allows (`mayEdit`), and a confirmed text goes to `edited` instead of
// into the node: the node takes it once the database holds it. Escape closes
// the editor without calling `edited`. `edited` runs inside the editor's
// commit: it must not open a window there (nor the editor again).
class PlaylistCaptionDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using MayEdit = std::function<bool()>;
    using Edited = std::function<void(const QModelIndex& node, const QString& text)>;

    PlaylistCaptionDelegate(MayEdit mayEdit, Edited edited, QObject* parent = nullptr);

    // An editor is open (key releases that leak out of it run no command).
    bool isEditing() const { return openEditors_ > 0; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    MayEdit mayEdit_;
    Edited edited_;
    mutable int openEditors_ = 0;
};

}  // namespace tlapp
