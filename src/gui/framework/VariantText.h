#pragma once

// The one display text of every cell, tool tip and placeholder value, and
// its reading back from pasted or replaced text.

#include "gui/framework/ValueTypes.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace hl::domain {
class Project;
} // namespace hl::domain

namespace hl::gui {

// The locale and the option texts serve plain integers, the project (null:
// the open one) and the none text object references.
QString ToString(const QVariant& value, const QLocale& locale = QLocale(), const OptionMap& options = {},
    const domain::Project* project = nullptr, const QString& noneText = {});

// A value of the meta-type (-1: like's type) read from the text; like, the
// cell's current value, gives what the text does not carry. Invalid for a
// type that cannot be read.
QVariant FromString(const QString& text, const QVariant& like, int metaTypeId = -1);

// "1", "true", "yes" or the translated "Yes", ignoring case.
bool ToBool(const QString& text);

} // namespace hl::gui
