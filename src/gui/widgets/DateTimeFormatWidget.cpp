/*
 * Translates both ways between a row of choices and a Qt format string. A changed choice runs
 * UpdateFormat, which writes the composed format into the text edit; a changed text runs
 * ParseFormat, which refreshes the sample and sets the choices by searching the text for known
 * parts. Since each direction sets off the signals of the other, both share the m_changing flag,
 * and whichever starts first stops the other from answering. The position of an item in its box is
 * its meaning, so the item lists, the part lists and the parsing have to keep the same order.
 */
#include "gui/widgets/DateTimeFormatWidget.h"

#include "gui/framework/DateText.h"
#include "utils/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <array>

namespace hl::gui {

namespace {

// The part of the format that the choice at the index stands for.
QString GetFormatPart(const QComboBox* box, std::initializer_list<const char*> parts)
{
    // The parts run parallel to the items of the box. Each box is filled on creation, which
    // selects its first item, so the index is -1 only if someone clears the selection.
    const int index = box->currentIndex();
    HL_ASSERT(index >= 0 && index < static_cast<int>(parts.size()));
    return QString::fromLatin1(*(parts.begin() + index));
}

QString JoinFormatParts(std::initializer_list<QString> parts, const QString& separator)
{
    QStringList shown;
    for (const QString& part : parts) {
        // Hidden parts are left out so that they leave no stray separator: month M, no day and
        // year yyyy with a slash give M/yyyy, not M//yyyy.
        if (!part.isEmpty()) {
            shown.append(part);
        }
    }
    return shown.join(separator);
}

bool FormatMatches(const QString& format, const char* pattern)
{
    // Case matters, as Qt formats use M for months and m for minutes. The pattern may match
    // anywhere in the format.
    return QRegularExpression(QString::fromLatin1(pattern)).match(format).hasMatch();
}

} // namespace

DateTimeFormatWidget::DateTimeFormatWidget(QWidget* parent)
    : QWidget(parent)
{
    const auto makeBox = [this](const QStringList& texts) {
        auto* box = new QComboBox(this);
        box->addItems(texts);
        return box;
    };
    const QString none = tr("Don't show");
    // These texts can be reworded, but inserting or moving one also means changing the matching
    // part list and the indexes set in ParseFormat.
    m_dateOrderComboBox = makeBox({QStringLiteral("MDY"), QStringLiteral("DMY"), QStringLiteral("YMD")});
    m_dateSeparatorComboBox = makeBox({none, QStringLiteral("-"), QStringLiteral("."), QStringLiteral("/")});
    m_yearComboBox = makeBox({none, tr("Two digits"), tr("Four digits")});
    m_monthComboBox = makeBox({none, tr("Number (1-12)"), tr("Number (01-12)"), tr("Short name"), tr("Long name")});
    m_dayComboBox = makeBox({none, tr("Number (1-31)"), tr("Number (01-31)"), tr("Short name"), tr("Long name")});
    m_timeSeparatorComboBox = makeBox({none, QStringLiteral(":"), QStringLiteral(".")});
    m_hourComboBox = makeBox({none, tr("Number (0-23 or 1-12)"), tr("Number (00-23 or 01-12)")});
    m_minuteComboBox = makeBox({none, tr("Number (0-59)"), tr("Number (00-59)")});
    m_secondComboBox = makeBox({none, tr("Number (0-59)"), tr("Number (00-59)")});
    m_24HourCheckBox = new QCheckBox(tr("24-hour"), this);
    m_formatEdit = new QLineEdit(this);
    m_sampleEdit = new QLineEdit(this);
    m_sampleEdit->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* dateGroup = new QGroupBox(tr("Date"), this);
    auto* dateForm = new QFormLayout(dateGroup);
    dateForm->addRow(tr("Format:"), m_dateOrderComboBox);
    dateForm->addRow(tr("Year:"), m_yearComboBox);
    dateForm->addRow(tr("Month:"), m_monthComboBox);
    dateForm->addRow(tr("Day:"), m_dayComboBox);
    dateForm->addRow(tr("Separator:"), m_dateSeparatorComboBox);
    layout->addWidget(dateGroup);
    auto* timeGroup = new QGroupBox(tr("Time"), this);
    auto* timeForm = new QFormLayout(timeGroup);
    timeForm->addRow(m_24HourCheckBox);
    timeForm->addRow(tr("Hour:"), m_hourComboBox);
    timeForm->addRow(tr("Minute:"), m_minuteComboBox);
    timeForm->addRow(tr("Second:"), m_secondComboBox);
    timeForm->addRow(tr("Separator:"), m_timeSeparatorComboBox);
    layout->addWidget(timeGroup);
    auto* formatGroup = new QGroupBox(this);
    auto* formatForm = new QFormLayout(formatGroup);
    formatForm->addRow(tr("Format:"), m_formatEdit);
    formatForm->addRow(tr("Sample:"), m_sampleEdit);
    layout->addWidget(formatGroup);

    // Connected after the boxes are filled, so selecting their first items does not yet write a
    // format. The text edit stays empty until a choice changes or SetFormat is called.
    for (QComboBox* box : {m_dateOrderComboBox, m_dateSeparatorComboBox, m_yearComboBox, m_monthComboBox,
                           m_dayComboBox, m_timeSeparatorComboBox, m_hourComboBox, m_minuteComboBox,
                           m_secondComboBox}) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateTimeFormatWidget::UpdateFormat);
    }
    connect(m_24HourCheckBox, &QCheckBox::stateChanged, this, &DateTimeFormatWidget::UpdateFormat);
    connect(m_formatEdit, &QLineEdit::textChanged, this, &DateTimeFormatWidget::ParseFormat);
}

void DateTimeFormatWidget::SetFormat(const QString& format)
{
    // The choices follow through textChanged, which Qt sends only if the text differs; setting the
    // text already shown parses nothing.
    m_formatEdit->setText(format);
}

QString DateTimeFormatWidget::GetYearFormat() const
{
    return GetFormatPart(m_yearComboBox, {"", "yy", "yyyy"});
}

QString DateTimeFormatWidget::GetMonthFormat() const
{
    return GetFormatPart(m_monthComboBox, {"", "M", "MM", "MMM", "MMMM"});
}

QString DateTimeFormatWidget::GetDayFormat() const
{
    return GetFormatPart(m_dayComboBox, {"", "d", "dd", "ddd", "dddd"});
}

QString DateTimeFormatWidget::GetHourFormat() const
{
    return GetFormatPart(m_hourComboBox, {"", "h", "hh"});
}

QString DateTimeFormatWidget::GetMinuteFormat() const
{
    return GetFormatPart(m_minuteComboBox, {"", "m", "mm"});
}

QString DateTimeFormatWidget::GetSecondFormat() const
{
    return GetFormatPart(m_secondComboBox, {"", "s", "ss"});
}

// Joins the date parts in the chosen order, then the time parts after a space. With MDY, M, d,
// yyyy and a slash, then h, mm, no seconds, a colon and the 24-hour box clear, the result is
// M/d/yyyy h:mm AP. If all parts are hidden it is empty.
QString DateTimeFormatWidget::GetFormat() const
{
    const QString year = GetYearFormat();
    const QString month = GetMonthFormat();
    const QString day = GetDayFormat();
    const QString dateSeparator = GetFormatPart(m_dateSeparatorComboBox, {"", "-", ".", "/"});
    QString format;
    switch (m_dateOrderComboBox->currentIndex()) {
    case 0:
        format = JoinFormatParts({month, day, year}, dateSeparator);
        break;
    case 1:
        format = JoinFormatParts({day, month, year}, dateSeparator);
        break;
    case 2:
        format = JoinFormatParts({year, month, day}, dateSeparator);
        break;
    default:
        HL_ASSERT(false);
    }
    const QString timeSeparator = GetFormatPart(m_timeSeparatorComboBox, {"", ":", "."});
    const QString time = JoinFormatParts({GetHourFormat(), GetMinuteFormat(), GetSecondFormat()}, timeSeparator);
    if (!time.isEmpty()) {
        // The space only separates a date from a time, so a format of time alone does not begin
        // with one.
        if (!format.isEmpty()) {
            format += QLatin1Char(' ');
        }
        format += time;
        // In Qt formats h counts 1 to 12 when an AM/PM marker is present and 0 to 23 otherwise, so
        // the marker alone switches the clock.
        if (!m_24HourCheckBox->isChecked()) {
            format += QStringLiteral(" AP");
        }
    }
    return format;
}

void DateTimeFormatWidget::UpdateFormat()
{
    if (m_changing) {
        return;
    }
    // Setting the text calls ParseFormat at once; under the flag it updates the sample but does
    // not set the choices again.
    m_changing = true;
    m_formatEdit->setText(GetFormat());
    m_changing = false;
}

void DateTimeFormatWidget::ParseFormat()
{
    const QString format = m_formatEdit->text();
    // Done before the flag is tested, so the sample also follows a format that came from the
    // choices.
    m_sampleEdit->setText(ToString(QDateTime::currentDateTime(), format));
    if (m_changing) {
        return;
    }
    m_changing = true;
    // Clears the flag on every way out of the function, an exception included. While it is set,
    // each box changed below calls UpdateFormat without effect; otherwise the first one would
    // replace the typed text with a mix of new and old choices.
    struct ChangingReset {
        bool& flag;
        ~ChangingReset() { flag = false; }
    } reset {m_changing};

    // An order is recognised only when day, month and year all occur: dd.MM.yyyy fails the first
    // pattern, as no d follows the M, and matches the second. With a part absent, as in MM/yyyy,
    // the box keeps its choice.
    if (FormatMatches(format, "M.*d.*y")) {
        m_dateOrderComboBox->setCurrentIndex(0);
    } else if (FormatMatches(format, "d.*M.*y")) {
        m_dateOrderComboBox->setCurrentIndex(1);
    } else if (FormatMatches(format, "y.*M.*d")) {
        m_dateOrderComboBox->setCurrentIndex(2);
    }
    int dateSeparator = 0;
    // The mark has to follow a date letter directly, so the dot in hh.mm is not taken for a date
    // separator. If several marks occur, the dot wins over the dash and the dash over the slash.
    if (FormatMatches(format, "[yMd]\\.")) {
        dateSeparator = 2;
    } else if (FormatMatches(format, "[yMd]-")) {
        dateSeparator = 1;
    } else if (FormatMatches(format, "[yMd]/")) {
        dateSeparator = 3;
    }
    m_dateSeparatorComboBox->setCurrentIndex(dateSeparator);
    const auto contains = [&format](const char* part) { return format.contains(QLatin1String(part)); };
    m_yearComboBox->setCurrentIndex(contains("yyyy") ? 2 : contains("yy") ? 1 : 0);
    // Tried from long to short because MMMM also contains MMM, MM and M; the length found is also
    // the item's index.
    const auto longest = [&contains](const char* four, const char* three, const char* two, const char* one) {
        return contains(four) ? 4 : contains(three) ? 3 : contains(two) ? 2 : contains(one) ? 1 : 0;
    };
    m_monthComboBox->setCurrentIndex(longest("MMMM", "MMM", "MM", "M"));
    m_dayComboBox->setCurrentIndex(longest("dddd", "ddd", "dd", "d"));
    int timeSeparator = 0;
    if (FormatMatches(format, "[hHms]:")) {
        timeSeparator = 1;
    } else if (FormatMatches(format, "[hHms]\\.")) {
        timeSeparator = 2;
    }
    m_timeSeparatorComboBox->setCurrentIndex(timeSeparator);
    // Either case of the letter selects the same item. HH:mm sets the two-digit hour and the
    // 24-hour box, from which GetFormat builds hh:mm, shown by Qt on the same clock.
    m_hourComboBox->setCurrentIndex(contains("hh") || contains("HH") ? 2 : contains("h") || contains("H") ? 1 : 0);
    m_minuteComboBox->setCurrentIndex(contains("mm") ? 2 : contains("m") ? 1 : 0);
    m_secondComboBox->setCurrentIndex(contains("ss") ? 2 : contains("s") ? 1 : 0);
    m_24HourCheckBox->setChecked(!contains("ap") && !contains("AP") && !contains("a") && !contains("A"));
}

} // namespace hl::gui
