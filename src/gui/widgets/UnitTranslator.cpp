/*
 * Turns a measurement unit into its translated name. The English names stand in one table in the
 * order of the unit values, and GetString uses the value, moved up by one, as the position in it.
 * The table and the numbering of utils::Unit therefore have to be changed together.
 */
#include "gui/widgets/UnitTranslator.h"

#include "utils/Exception.h"

#include <QCoreApplication>

#include <array>

namespace hl::gui {

namespace {

// A name put in the middle shifts the names of the units after it. The size is written out, so a
// name too many fails to compile, while one too few would leave a null pointer at the end.
// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for the translation tools.
constexpr std::array<const char*, 35> unitNames = {
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "invalid"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "millimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "centimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "meter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "kilometer"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square millimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square centimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square meter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square kilometer"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "are"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "hectare"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic millimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic centimeter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic meter"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic kilometer"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "kilogram"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "metric ton"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "inch"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "yard"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "mile"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square inch"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square yard"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square mile"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic inch"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic yard"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic mile"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "pound"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "long ton"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "US survey foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "square US survey foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "cubic US survey foot"),
    QT_TRANSLATE_NOOP("hl::gui::UnitTranslator", "short ton"),
};

} // namespace

QString UnitTranslator::GetString(utils::Unit unit) const
{
    // The names start with the invalid unit, -1.
    const int position = static_cast<int>(unit) + 1;
    // The values -1 to 33 pass: with 35 names, 33 gives position 34, the last one.
    if (position < 0 || position >= static_cast<int>(unitNames.size())) {
        HL_ASSERT(false);
    }
    // The context has to be spelled as in the table's entries, or the lookup finds no translation
    // and returns the English name. The value 2, for one, gives position 3, "meter".
    return QCoreApplication::translate("hl::gui::UnitTranslator", unitNames[static_cast<std::size_t>(position)]);
}

} // namespace hl::gui
