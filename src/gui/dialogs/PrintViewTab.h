#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace hl::presentation {
class PrintSettings;
}

namespace hl::gui {

class CoordinateEdit;
class DocumentView;

// The "View" tab of the print dialog: a custom region of the view's
// drawing, the image quality of rasterised drawing and the legend page.
// Every edit is one undo step followed by Changed.
class PrintViewTab : public QWidget {
    Q_OBJECT

public:
    PrintViewTab(presentation::PrintSettings& settings, DocumentView& view, QWidget* parent = nullptr);

    QGroupBox* GetCustomRegionGroup() const { return m_customRegion; }
    // 0 left, 1 top, 2 right, 3 bottom.
    CoordinateEdit* GetCoordinateEdit(int edge) const { return m_coordinates[edge]; }
    QSpinBox* GetQualitySpinBox() const { return m_quality; }
    QCheckBox* GetLegendCheckBox() const { return m_legendPage; }

Q_SIGNALS:
    void Changed();

private:
    void Commit(const char* description, const std::function<void()>& edit);

    presentation::PrintSettings& m_settings;
    QGroupBox* m_customRegion = nullptr;
    CoordinateEdit* m_coordinates[4] = {};
    QSpinBox* m_quality = nullptr;
    QCheckBox* m_legendPage = nullptr;
};

} // namespace hl::gui
