#pragma once

#include <QItemEditorFactory>

namespace hl::gui {

// The program's editor of each value type, for every item view: installed
// as Qt's default factory at start-up, and asked by ItemDelegate for the
// types it does not make itself.
class ItemEditorFactory : public QItemEditorFactory {
public:
    ItemEditorFactory() = default;
    ~ItemEditorFactory() override;

    // Null for a type without editor.
    QWidget* createEditor(int userType, QWidget* parent) const override;
};

// Makes an ItemEditorFactory Qt's default factory; later calls do nothing.
void InstallItemEditorFactory();

} // namespace hl::gui
