#pragma once

// The value editors of ItemDelegate: the ones it makes itself with the
// cell's value as their model (dates of a work calendar, options, objects,
// multiple options), how each editor's value goes in and comes back for the
// cell types it serves, and the signals that end an edit at a pick.

#include "gui/framework/InputReading.h"

#include <QVariant>

#include <functional>
#include <optional>

class QModelIndex;
class QWidget;

namespace hl::gui {
class ItemDelegate;
} // namespace hl::gui

namespace hl::gui::detail {

// Null for a type whose editor the delegate does not make this way.
QWidget* CreateDelegateEditor(const ItemDelegate& delegate, int type, QWidget* parent, const QModelIndex& index);
// False when the pair of editor and type is not one of these.
bool LoadDelegateEditor(const ItemDelegate& delegate, QWidget* editor, const QVariant& value, int type);
// Empty when the pair of editor and type is not one of these; refused when
// the editor's text does not read as the type.
std::optional<Reading<QVariant>> ReadDelegateEditor(
    const ItemDelegate& delegate, QWidget* editor, const QVariant& value, int type);
// Connects the editor's pick signal; false for an editor without one.
bool ConnectPickSignals(QWidget* editor, const std::function<void()>& commitAndClose);

} // namespace hl::gui::detail
