#include "gui/framework/NumberText.h"

#include "domain/Project.h"
#include "domain/Quantity.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/ValueTypes.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVariant>

#include <boost/numeric/conversion/cast.hpp>

#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

QLocale WithoutGroupSeparator(const QLocale& locale)
{
    QLocale copy(locale);
    copy.setNumberOptions(QLocale::OmitGroupSeparator);
    return copy;
}

// Drops trailing zeros after a decimal separator, then a separator left
// with nothing or a single zero behind it.
QString DropTrailingZeros(QString text)
{
    static const QRegularExpression zeros(QStringLiteral("([.,]\\d*?)0+([^\\d]|$)"));
    static const QRegularExpression separator(QStringLiteral("(\\d+)[.,]0?([^\\d]|$)"));
    // Two passes are needed: "2.00 M" becomes "2. M" in the first and "2 M" in the second, while
    // "1.50 K" is done after the first. A whole number such as "100" has no separator and keeps
    // its zeros.
    text.replace(zeros, QStringLiteral("\\1\\2"));
    text.replace(separator, QStringLiteral("\\1\\2"));
    return text;
}

} // namespace

int GetDecimalPlaces(const domain::Project* project)
{
    if (project == nullptr) {
        return 0;
    }
    return PropertyManager::GetInstance().GetValue<int>(*project, QStringLiteral("decimalPlaces")).value_or(0);
}

int GetDecimalPlaces()
{
    return GetDecimalPlaces(GetProject());
}

QString ToString(double value, const QLocale& locale, int decimals, bool compact)
{
    if (decimals == PROJECT_DECIMALS) {
        decimals = GetDecimalPlaces();
    }
    const QLocale plain = WithoutGroupSeparator(locale);
    if (!compact) {
        return plain.toString(value, 'f', decimals);
    }
    const double a = std::fabs(value);
    QString text;
    // Zero is kept out of the scientific form and ends in the last branch. With two decimals 1500
    // becomes "1.50 K", then "1.5 K"; fabs puts -1500 in the same branch.
    if ((a > 0 && a < 1e-6) || a >= 1e9) {
        text = plain.toString(value, 'e', decimals);
    } else if (a >= 1e6) {
        text = QStringLiteral("%1 %2").arg(plain.toString(value * 1e-6, 'f', decimals),
            QCoreApplication::translate("hl::gui::ToString", "M"));
    } else if (a >= 1000) {
        text = QStringLiteral("%1 %2").arg(plain.toString(value * 0.001, 'f', decimals),
            QCoreApplication::translate("hl::gui::ToString", "K"));
    } else {
        text = plain.toString(value, 'f', decimals);
    }
    return DropTrailingZeros(std::move(text));
}

QString ToString(int value, const QLocale& locale)
{
    return WithoutGroupSeparator(locale).toString(value);
}

QString ToString(const domain::Quantity& quantity, const QLocale& locale, int decimals, bool compact)
{
    if (!quantity.IsValid()) {
        return {};
    }
    QString text = ToString(quantity.GetAmount(), locale, decimals, compact);
    if (!quantity.GetUnit().empty()) {
        text += QLatin1Char(' ') + QString::fromStdString(quantity.GetUnit());
    }
    return text;
}

QString ToPercentage(double ratio)
{
    const QString percent = QLocale().percent();
    // A ratio of 0.126 gives 12.6 and then 13. The range is checked on the double, since
    // converting a value outside int is undefined.
    const double rounded = std::round(ratio * 100);
    // Also refuses NaN.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) {
        return QCoreApplication::translate("hl::gui::ToPercentage", "N/A %1").arg(percent);
    }
    return QCoreApplication::translate("hl::gui::ToPercentage", "%1%2")
        .arg(QString::number(static_cast<int>(rounded)), percent);
}

double FromPercentage(const QString& text, const QLocale& locale, bool* ok)
{
    QString number = text;
    number.remove(QLocale().percent());
    number.remove(QLatin1Char('%'));
    return ToDouble(number, locale, ok) * 0.01;
}

double ToDouble(const QString& text, const QLocale& locale, bool* ok)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{00a0}]"));
    QString plain = text.trimmed();
    plain.remove(blanks);
    bool read = false;
    // An English locale takes "1,234" as 1234, since the comma separates groups there, but refuses
    // "12,5"; only then does the second try read it as 12.5. "1,2,3" fails both.
    double value = locale.toDouble(plain, &read);
    if (!read) {
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
        value = plain.toDouble(&read);
    }
    // NaN and the infinities are no numbers a user means.
    read = read && std::isfinite(value);
    if (ok != nullptr) {
        *ok = read;
    }
    return read ? value : 0.0;
}

domain::Quantity ToQuantity(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?[\\d\\s\\x{00a0}]*(?:[.,]\\d*)?)\\s*"
        "([[:alpha:]](?:\\p{No}|\\w)*(?:\\s*\\/\\s*[[:alpha:]](?:\\p{No}|\\w)*)?)?$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return {};
    }
    bool ok = false;
    const double value = ToDouble(match.captured(1), QLocale(), &ok);
    // A unit alone, or an empty text, matches the pattern without a number and is turned away
    // here.
    if (!ok) {
        return {};
    }
    QString unit = match.captured(2);
    unit.remove(blanks);
    return domain::Quantity(value, unit.toStdString());
}

domain::Quantity ToQuantity(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<NumberItem>()) {
        const NumberItem item = value.value<NumberItem>();
        if (!item.IsValid()) {
            return {};
        }
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QString unit = item.unit;
        unit.remove(blanks);
        return domain::Quantity(*item.value, unit.toStdString());
    }
    bool ok = false;
    // Plain numbers, also as text like "12.5", end here without a unit; "12,5 m3" fails and goes
    // on to the text version, which knows units and commas.
    const double number = value.toDouble(&ok);
    if (ok) {
        return domain::Quantity(number, std::string());
    }
    return ToQuantity(value.toString());
}

QString FormatDataSize(std::uint64_t bytes)
{
    // numeric_cast throws if the count does not fit the signed type, where a plain cast would turn
    // it negative.
    return QLocale().formattedDataSize(boost::numeric_cast<qint64>(bytes), 0, QLocale::DataSizeTraditionalFormat);
}

QStringList SplitList(const QString& text)
{
    static const QRegularExpression commaDecimal(QStringLiteral(";|, | ,"));
    static const QRegularExpression pointDecimal(QStringLiteral(";|,"));
    static const QRegularExpression outerBlanks(QStringLiteral("^\\s+|\\s+$"));
    const bool comma = QLocale().decimalPoint() == QLatin1Char(',');
    // With a decimal comma, "1,5, 2,5" splits only at the comma followed by a blank and gives
    // "1,5" and "2,5". An empty text gives one empty item, not an empty list.
    QStringList items = text.split(comma ? commaDecimal : pointDecimal, Qt::KeepEmptyParts);
    for (QString& item : items) {
        item.remove(outerBlanks);
    }
    return items;
}

} // namespace hl::gui
