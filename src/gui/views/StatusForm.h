#pragma once

// The message rows of pages: an icon beside a text, in a form layout that
// the page empties and fills again.

#include <QString>
#include <QStringList>

class QFormLayout;
class QPixmap;
class QWidget;

namespace hl::gui {

void AddStatusRow(QFormLayout& form, const QPixmap& icon, const QString& text, QWidget* parent);
void ClearStatusRows(QFormLayout& form);
// The texts of the rows, first to last.
QStringList GetStatusRowTexts(const QFormLayout& form);

} // namespace hl::gui
