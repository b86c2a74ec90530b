#pragma once
#include <QItemSelectionModel>

#include <functional>

namespace tlapp {

// A selection model that refuses every change the user makes while a long
// operation runs (the tree's TreeView1Changing): clicks and keys then leave
// the selection where it is. Changes the window itself makes go through.
class GuardedSelectionModel final : public QItemSelectionModel {
    Q_OBJECT
public:
    GuardedSelectionModel(QAbstractItemModel* model, std::function<bool()> changeAllowed,
                          QObject* parent = nullptr);

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override;
    void select(const QModelIndex& index, SelectionFlags command) override;
    void select(const QItemSelection& selection, SelectionFlags command) override;

private:
    std::function<bool()> changeAllowed_;
};

}  // namespace tlapp
