#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QPrinterInfo;
class QSpinBox;

namespace hl::presentation {
class PrintSettings;
}

namespace hl::gui {

class DocumentView;

// The "Page" tab of the print dialog: paper size, orientation, margins,
// pages across and down, and magnification. Each edit is one undo step
// followed by Changed.
class PrintPageTab : public QWidget {
    Q_OBJECT

public:
    PrintPageTab(presentation::PrintSettings& settings, const QPrinterInfo& printer, DocumentView& view,
        QWidget* parent = nullptr);

    // Offers the paper sizes of the printer, or the standard sizes when it
    // reports none, with the stored size current. Changes no setting.
    void Update(const presentation::PrintSettings& settings, const QPrinterInfo& printer);

    // The unit's short text ("mm", "in", ...).
    static QString UnitToText(QPageLayout::Unit unit);

    QComboBox* GetSizeComboBox() const { return m_sizeComboBox; }
    const std::vector<QPageSize>& GetPageSizes() const { return m_pageSizes; }

Q_SIGNALS:
    void Changed();

private:
    void OnSizeChosen(int index);
    void OnMarginChanged(int edge, double value);
    void Commit(const char* description, const std::function<void()>& edit);

    presentation::PrintSettings& m_settings;
    QComboBox* m_sizeComboBox = nullptr;
    std::vector<QPageSize> m_pageSizes;
};

} // namespace hl::gui
