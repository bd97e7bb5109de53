#pragma once

#include "presentation/PrintSettings.h"

#include <QWidget>

namespace hl::gui {

class TextEdit;

// The "Header" or "Footer" tab of the print dialog: the left, centre and
// right texts of that band in rich-text editors. Every change of a text is
// one undo step followed by Changed.
class PrintHeaderTab : public QWidget {
    Q_OBJECT

public:
    PrintHeaderTab(presentation::PrintSettings& settings, presentation::PrintSettings::HeaderType type,
        QWidget* parent = nullptr);

    TextEdit* GetEditor(presentation::PrintSettings::HeaderPosition position) const;

Q_SIGNALS:
    void Changed();

private:
    TextEdit* m_editors[presentation::PrintSettings::HeaderPositionCount] = {};
};

} // namespace hl::gui
