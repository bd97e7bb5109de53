#pragma once

// The one display text of every cell, tool tip and placeholder value, and
// its reading back from pasted or replaced text.

#include "gui/framework/InputReading.h"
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

// A value of the meta-type (-1: like's type) read from the text as a user
// typed or pasted it; like, the cell's current value, gives what the text
// does not carry. A text that does not read as the type, or a value outside
// the type's range, is refused with the reason; never taken as 0 or as no
// value. An empty text clears a value that may be empty (a number item, a
// date, a duration, a time, an object reference).
Reading<QVariant> ReadValue(const QString& text, const QVariant& like, int metaTypeId = -1);

// ReadValue's value; invalid when the text was refused or the type cannot
// be read from text, so that the cell keeps what it holds.
QVariant FromString(const QString& text, const QVariant& like, int metaTypeId = -1);

// "1", "true", "yes" or the translated "Yes", ignoring case.
bool ToBool(const QString& text);

} // namespace hl::gui
