#pragma once

// The one-line numeric editor: a spin box whose line edit accepts only the
// text of its format (a real number, a percentage, an integer or an amount
// with a unit, each signed or without sign), shown and read in the
// application's default locale.

#include <QAbstractSpinBox>

#include <optional>

namespace hl::domain {
class Quantity;
} // namespace hl::domain

namespace hl::gui {

class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    // The same numbers are the formats of NumberItem.
    enum Format : int {
        Double = 0,
        NonNegativeDouble = 1,
        Percentage = 2,
        NonNegativePercentage = 3,
        Integer = 4,
        NonNegativeInteger = 5,
        Quantity = 6,
        NonNegativeQuantity = 7,
    };

    explicit NumberEdit(QWidget* parent = nullptr);

    // A fixed format stays through the setters; otherwise each setter
    // switches to the signed format of what it shows.
    void SetFormat(Format format, bool fixed);
    Format GetFormat() const { return m_format; }
    bool IsFixed() const { return m_fixed; }
    // -1: the open project's decimal places. Used from the next setter on.
    void SetDecimals(int decimals);
    int GetDecimals() const { return m_decimals; }

    // The readers never throw: an unreadable text gives no value or an
    // invalid quantity.
    std::optional<double> GetValue() const;
    std::optional<int> GetInt() const;
    std::optional<double> GetPercentage() const;
    domain::Quantity GetQuantity() const;

    void SetValue(double value);
    void SetInt(int value);
    void SetPercentage(double ratio);
    void SetQuantity(const domain::Quantity& quantity);
    void SetQuantity(double amount, const QString& unit);
    void Clear();

    QString GetText() const;

    // The validating pattern of a format.
    static QString GetPattern(Format format);

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Both ways always, whatever the value and format.
    StepEnabled stepEnabled() const override;

private:
    void SwitchFormat(Format format);
    void ShowValue(double value, int decimals);

    Format m_format = Double;
    int m_decimals = -1;
    bool m_fixed = false;
};

} // namespace hl::gui
