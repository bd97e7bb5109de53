#pragma once

// Texts of numbers, percentages, quantities, byte counts and lists as users
// see and type them. Number texts never show group separators. A decimals
// argument of -1 stands for the open project's decimal places, -128 for the
// shortest text that reads back to the same number.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

class QVariant;

namespace hl::domain {
class Project;
class Quantity;
} // namespace hl::domain

namespace hl::gui {

inline constexpr int PROJECT_DECIMALS = -1;
inline constexpr int SHORTEST_DECIMALS = QLocale::FloatingPointShortest;

// The project's "decimalPlaces" (0 for a project without one, or no project).
int GetDecimalPlaces(const domain::Project* project);
// Of the open project.
int GetDecimalPlaces();

// Fixed-point text; compact abbreviates thousands ("1.5 K") and millions
// ("2.5 M"), writes very small and very large numbers in scientific form and
// drops trailing zeros.
QString ToString(double value, const QLocale& locale, int decimals = PROJECT_DECIMALS, bool compact = false);
QString ToString(int value, const QLocale& locale);
// The number, a blank and the unit; empty for an invalid quantity.
QString ToString(const domain::Quantity& quantity, const QLocale& locale, int decimals = PROJECT_DECIMALS,
    bool compact = false);

// The ratio in whole percent ("13%").
QString ToPercentage(double ratio);
// The number of a percentage text as a ratio; the percent signs are ignored.
double FromPercentage(const QString& text, const QLocale& locale, bool* ok = nullptr);

// Reads a number, ignoring blanks and no-break spaces; a comma the locale
// refuses is taken as the decimal point. 0 with ok false when unreadable,
// NaN and the infinities included.
double ToDouble(const QString& text, const QLocale& locale, bool* ok = nullptr);

// A number with an optional unit ("12,5 m3", "12 t / m³"); the invalid
// quantity when unreadable.
domain::Quantity ToQuantity(const QString& text);
// A number item, a number, or a text read as above.
domain::Quantity ToQuantity(const QVariant& value);

// A byte count in powers of 1024.
QString FormatDataSize(std::uint64_t bytes);

// The trimmed items of a list typed with ";" or "," (", " and " ," where the
// decimal point is a comma); empty items are kept.
QStringList SplitList(const QString& text);

} // namespace hl::gui
