/*
 * Overrides the three calls through which QItemSelectionModel changes the current index or the
 * selection, and asks changeAllowed_ before each. A false answer drops the call, so neither the
 * selection nor its signals change. changeAllowed_ must be set, since every call invokes it.
 */
#include "app/window/GuardedSelectionModel.h"

namespace tlapp {

GuardedSelectionModel::GuardedSelectionModel(QAbstractItemModel* model,
                                             std::function<bool()> changeAllowed, QObject* parent)
    : QItemSelectionModel(model, parent), changeAllowed_(std::move(changeAllowed)) {}

void GuardedSelectionModel::setCurrentIndex(const QModelIndex& index, SelectionFlags command) {
    if (changeAllowed_()) QItemSelectionModel::setCurrentIndex(index, command);
}

void GuardedSelectionModel::select(const QModelIndex& index, SelectionFlags command) {
    if (changeAllowed_()) QItemSelectionModel::select(index, command);
}

void GuardedSelectionModel::select(const QItemSelection& selection, SelectionFlags command) {
    if (changeAllowed_()) QItemSelectionModel::select(selection, command);
}

}  // namespace tlapp
