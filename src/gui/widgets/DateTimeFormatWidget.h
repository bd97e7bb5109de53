#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace hl::gui {

// Composes the display format of dates and times from its parts (date
// order, year, month, day, separators, hour, minute, second, 24-hour clock)
// or from a typed Qt format string; each side follows the other and a
// sample shows the current time in the format.
class DateTimeFormatWidget : public QWidget {
    Q_OBJECT

public:
    explicit DateTimeFormatWidget(QWidget* parent = nullptr);

    // Shows the text as typed and sets the choices from it.
    void SetFormat(const QString& format);
    // The format built from the choices: the widget's value.
    QString GetFormat() const;

    // The part each choice stands for; empty for "Don't show".
    QString GetYearFormat() const;
    QString GetMonthFormat() const;
    QString GetDayFormat() const;
    QString GetHourFormat() const;
    QString GetMinuteFormat() const;
    QString GetSecondFormat() const;

    QComboBox* GetDateOrderComboBox() const { return m_dateOrderComboBox; }
    QComboBox* GetDateSeparatorComboBox() const { return m_dateSeparatorComboBox; }
    QComboBox* GetYearComboBox() const { return m_yearComboBox; }
    QComboBox* GetMonthComboBox() const { return m_monthComboBox; }
    QComboBox* GetDayComboBox() const { return m_dayComboBox; }
    QComboBox* GetTimeSeparatorComboBox() const { return m_timeSeparatorComboBox; }
    QComboBox* GetHourComboBox() const { return m_hourComboBox; }
    QComboBox* GetMinuteComboBox() const { return m_minuteComboBox; }
    QComboBox* GetSecondComboBox() const { return m_secondComboBox; }
    QCheckBox* Get24HourCheckBox() const { return m_24HourCheckBox; }
    QLineEdit* GetFormatEdit() const { return m_formatEdit; }
    QLineEdit* GetSampleEdit() const { return m_sampleEdit; }

public Q_SLOTS:
    // A choice changed: the format text becomes GetFormat.
    void UpdateFormat();
    // The format text changed: the sample and the choices follow it.
    void ParseFormat();

private:
    QComboBox* m_dateOrderComboBox = nullptr;
    QComboBox* m_dateSeparatorComboBox = nullptr;
    QComboBox* m_yearComboBox = nullptr;
    QComboBox* m_monthComboBox = nullptr;
    QComboBox* m_dayComboBox = nullptr;
    QComboBox* m_timeSeparatorComboBox = nullptr;
    QComboBox* m_hourComboBox = nullptr;
    QComboBox* m_minuteComboBox = nullptr;
    QComboBox* m_secondComboBox = nullptr;
    QCheckBox* m_24HourCheckBox = nullptr;
    QLineEdit* m_formatEdit = nullptr;
    QLineEdit* m_sampleEdit = nullptr;
    bool m_changing = false;
};

} // namespace hl::gui
