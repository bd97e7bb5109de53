/*
 * Puts a validator on the line edit of a spin box and converts between its text and numbers. The
 * text is the only store of the value: the readers parse it afresh, and the value setters first
 * settle the format through SwitchFormat and then write new text. Stepping reads the value, adds
 * the steps and goes back through those setters, so a step also formats the text anew.
 */
#include "gui/widgets/NumberEdit.h"

#include "gui/framework/NumberText.h"
#include "domain/Quantity.h"
#include "utils/Numeric.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace hl::gui {

namespace {

// Two groups: the number, then an optional unit that starts with a letter and may have one part
// after a slash. "1 250,5 kg/m³" splits into "1 250,5" and "kg/m³". Both may be missing, so an
// empty text matches.
const QString& QuantityPattern()
{
    static const QString pattern = QStringLiteral(
        "^([+-]?[\\d\\s\\x{00a0}]*(?:[.,]\\d*)?)\\s*"
        "([[:alpha:]](?:\\p{No}|\\w)*(?:\\s*\\/\\s*[[:alpha:]](?:\\p{No}|\\w)*)?)?$");
    return pattern;
}

} // namespace

NumberEdit::NumberEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    SetFormat(Double, false);
}

// The plain number patterns need no anchors, as the validator matches the whole text anyway.
QString NumberEdit::GetPattern(Format format)
{
    switch (format) {
    case Double:
        return QStringLiteral("[+-]?[0-9\\s\\x{00a0}]*([.,][0-9]*)?");
    case NonNegativeDouble:
        return QStringLiteral("[0-9\\s\\x{00a0}]*([.,][0-9]*)?");
    case Percentage:
        return QStringLiteral("[+-]?[0-9\\s\\x{00a0}]*([.,][0-9]*)?%?");
    case NonNegativePercentage:
        return QStringLiteral("[0-9\\s\\x{00a0}]*([.,][0-9]*)?%?");
    case Integer:
        return QStringLiteral("[+-]?[0-9\\s\\x{00a0}]*");
    case NonNegativeInteger:
        return QStringLiteral("[0-9\\s\\x{00a0}]*");
    case Quantity:
        return QuantityPattern();
    case NonNegativeQuantity: {
        QString pattern = QuantityPattern();
        // Cuts the five characters of the optional sign out of the shared pattern, so the sign
        // must stay spelled exactly this way there.
        pattern.remove(pattern.indexOf(QLatin1String("[+-]?")), 5);
        return pattern;
    }
    }
    // Reached only by a number outside the enum, since every enumerator returns above.
    return QuantityPattern();
}

void NumberEdit::SetFormat(Format format, bool fixed)
{
    m_format = format;
    m_fixed = fixed;
    lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(GetPattern(format)), lineEdit()));
    // Only the signed real number hides the buttons; the arrow keys still step it.
    setButtonSymbols(format == Double ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

// A fixed format wins over the setter. Text set by code is not checked by the validator, so with a
// fixed format the caller has to pick the setter that fits it.
void NumberEdit::SwitchFormat(Format format)
{
    if (!m_fixed && m_format != format) {
        SetFormat(format, false);
    }
}

void NumberEdit::SetDecimals(int decimals)
{
    m_decimals = decimals;
}

QString NumberEdit::GetText() const
{
    return lineEdit()->text();
}

std::optional<double> NumberEdit::GetValue() const
{
    bool ok = false;
    const double value = ToDouble(GetText(), QLocale(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> NumberEdit::GetInt() const
{
    const std::optional<double> value = GetValue();
    // The text is read as a real number first, so one with decimals still gives an integer.
    return value ? std::optional<int>(utils::RoundToInt(*value)) : std::nullopt;
}

std::optional<double> NumberEdit::GetPercentage() const
{
    bool ok = false;
    const double ratio = FromPercentage(GetText(), QLocale(), &ok);
    return ok ? std::optional<double>(ratio) : std::nullopt;
}

domain::Quantity NumberEdit::GetQuantity() const
{
    return ToQuantity(GetText());
}

void NumberEdit::ShowValue(double value, int decimals)
{
    lineEdit()->setText(ToString(value, QLocale(), decimals, false));
}

void NumberEdit::SetValue(double value)
{
    SwitchFormat(Double);
    ShowValue(value, m_decimals);
}

void NumberEdit::SetInt(int value)
{
    SwitchFormat(Integer);
    // Integers are shown with no decimals, whatever SetDecimals was given.
    ShowValue(value, 0);
}

void NumberEdit::SetPercentage(double ratio)
{
    SwitchFormat(Percentage);
    lineEdit()->setText(ToPercentage(ratio));
}

void NumberEdit::SetQuantity(const domain::Quantity& quantity)
{
    SwitchFormat(Quantity);
    lineEdit()->setText(ToString(quantity, QLocale(), m_decimals, false));
}

void NumberEdit::SetQuantity(double amount, const QString& unit)
{
    SetQuantity(domain::Quantity(amount, unit.toStdString()));
}

void NumberEdit::Clear()
{
    clear();
}

// An unreadable text counts as zero. A step that would take a non-negative format below zero is
// dropped whole and not cut to zero: 0.5 stepped down once would be -0.5, so it stays 0.5.
void NumberEdit::stepBy(int steps)
{
    const bool nonNegative = m_format == NonNegativeDouble || m_format == NonNegativePercentage
        || m_format == NonNegativeInteger || m_format == NonNegativeQuantity;
    switch (m_format) {
    case Double:
    case NonNegativeDouble: {
        const double value = GetValue().value_or(0.0) + steps;
        if (nonNegative && value < 0) {
            return;
        }
        SetValue(value);
        break;
    }
    case Percentage:
    case NonNegativePercentage: {
        // One step is one percentage point: a ratio of 0.25 stepped up twice becomes 0.27.
        const double ratio = GetPercentage().value_or(0.0) + steps * 0.01;
        if (nonNegative && ratio < 0) {
            return;
        }
        SetPercentage(ratio);
        break;
    }
    case Integer:
    case NonNegativeInteger: {
        const long long value = static_cast<long long>(GetInt().value_or(0)) + steps;
        if (nonNegative && value < 0) {
            return;
        }
        SetInt(static_cast<int>(value));
        break;
    }
    case Quantity:
    case NonNegativeQuantity: {
        const domain::Quantity quantity = GetQuantity();
        // The unit survives the step, so 3 kg stepped up by 2 becomes 5 kg; an invalid quantity
        // starts from 0 without a unit.
        const double amount = (quantity.IsValid() ? quantity.GetAmount() : 0.0) + steps;
        if (nonNegative && amount < 0) {
            return;
        }
        SetQuantity(domain::Quantity(amount, quantity.IsValid() ? quantity.GetUnit() : std::string()));
        break;
    }
    }
}

// A non-negative format at zero still offers the step down; stepBy is what drops it.
QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

QSize NumberEdit::sizeHint() const
{
    return lineEdit()->sizeHint();
}

QSize NumberEdit::minimumSizeHint() const
{
    return lineEdit()->minimumSizeHint();
}

} // namespace hl::gui
