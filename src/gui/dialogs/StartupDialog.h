#pragma once

#include "gui/framework/DialogBase.h"

#include <QStringList>

#include <cstdint>

class QCheckBox;
class QListWidget;

namespace hl::gui {

// The welcome dialog of a start without a project: a blank project, one made
// from a template, a project file chosen in a file dialog, or one of the
// recent projects. It only records the choice; the window carries it out.
class StartupDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    enum Choice : std::int32_t { BLANK = 0, TEMPLATE = 1, OPEN = 2, RECENT = 3, COUNT = 4 };

    // One entry per path of the recent files, in their order.
    StartupDialog(const QStringList& recentFiles, QWidget* parent);

    Choice GetChoice() const { return m_choice; }
    // The path of the first selected recent entry; empty without one or
    // when its file did not exist when the dialog was built.
    QString GetSelectedFile() const;
    bool GetDontShow() const;

    QListWidget* GetRecentList() const { return m_recentList; }
    QCheckBox* GetDontShowCheckBox() const { return m_dontShow; }

private:
    void Choose(Choice choice);

    QCheckBox* m_dontShow = nullptr;
    QListWidget* m_recentList = nullptr;
    Choice m_choice = BLANK;
};

} // namespace hl::gui
