/*
 * Loads the custom region, image quality and legend choice from the print settings and writes each
 * edit back to its property. The controls are filled before any signal is connected, so opening
 * the tab commits nothing. Accepted edits go through Commit, which makes the undo step and then
 * emits Changed; a coordinate that does not read is reported instead and leaves the settings
 * untouched.
 */
#include "gui/dialogs/PrintViewTab.h"

#include "gui/dialogs/PrintSettingsEdit.h"
#include "gui/framework/InputRefusal.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/widgets/CoordinateEdit.h"

#include "presentation/PrintSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace hl::gui {

PrintViewTab::PrintViewTab(presentation::PrintSettings& settings, DocumentView& view, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    auto* layout = new QVBoxLayout(this);

    m_customRegion = new QGroupBox(tr("Use custom region"), this);
    m_customRegion->setCheckable(true);
    m_customRegion->setChecked(settings.GetProperty<bool>("useCustomViewRect", false));
    auto* regionForm = new QFormLayout(m_customRegion);
    // The order fixes the index used by GetCoordinateEdit. The orientation tells each editor which
    // axis of the view its coordinate lies on.
    const struct {
        const char* label;
        const char* property;
        Qt::Orientation orientation;
    } edges[] = {
        {QT_TR_NOOP("Left:"), "customViewRectLeft", Qt::Horizontal},
        {QT_TR_NOOP("Top:"), "customViewRectTop", Qt::Vertical},
        {QT_TR_NOOP("Right:"), "customViewRectRight", Qt::Horizontal},
        {QT_TR_NOOP("Bottom:"), "customViewRectBottom", Qt::Vertical},
    };
    for (int edge = 0; edge < 4; ++edge) {
        auto* editor = new CoordinateEdit(view, edges[edge].orientation, m_customRegion);
        // The coordinates are loaded even while the region is off, so ticking the group brings the
        // stored edges back rather than zeros.
        editor->SetValue(settings.GetProperty<double>(edges[edge].property, 0.0));
        regionForm->addRow(tr(edges[edge].label), editor);
        m_coordinates[edge] = editor;
    }
    layout->addWidget(m_customRegion);

    auto* advanced = new QGroupBox(tr("Advanced"), this);
    auto* advancedForm = new QFormLayout(advanced);
    // The stored ratio shows as whole percent: 0.75 reads 75%, and the handler below multiplies by
    // 0.01 to get the ratio back.
    m_quality = MakePercentSpinBox(QStringLiteral("imageQualitySpinBox"), 0, 1000, 1,
        settings.GetProperty<double>("rasterizationQuality", 1.0), advanced);
    advancedForm->addRow(tr("Image quality:"), m_quality);
    layout->addWidget(advanced);
    layout->addStretch(1);

    // Only a GraphicalView can supply a legend here; for another kind of view the cast gives null
    // and the legend box is disabled.
    const auto* graphical = dynamic_cast<const GraphicalView*>(&view);
    const bool hasLegend = graphical && graphical->GetLegend();
    m_legendPage = new QCheckBox(tr("Print legend page"), this);
    m_legendPage->setEnabled(hasLegend);
    // Without a legend the box shows unticked; the stored value stays.
    m_legendPage->setChecked(hasLegend && settings.GetProperty<bool>("printLegendPage", false));
    layout->addWidget(m_legendPage);

    // Switching the region on or off writes only the flag; the four edges stay stored.
    connect(m_customRegion, &QGroupBox::toggled, this, [this](bool on) {
        Commit(QT_TR_NOOP("Change page custom region"), [&] { m_settings.SetProperty<bool>("useCustomViewRect", on); });
    });
    for (int edge = 0; edge < 4; ++edge) {
        CoordinateEdit* editor = m_coordinates[edge];
        // The property name is copied as a pointer to a literal, so it stays valid after the local
        // array is gone.
        connect(editor, &CoordinateEdit::ValueChanged, this, [this, editor, property = edges[edge].property] {
            // An edge that does not read keeps the region's own, not 0.
            const std::optional<double> value = editor->GetValue();
            // Returning before Commit means a refused coordinate makes no undo step and no
            // Changed, so the preview has nothing new to show.
            if (!value) {
                ReportRefusedInput(tr("%1: a coordinate is needed").arg(GetFieldName(*editor)), editor);
                return;
            }
            Commit(QT_TR_NOOP("Change page custom region"), [&] { m_settings.SetProperty<double>(property, *value); });
        });
    }
    connect(m_quality, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        Commit(QT_TR_NOOP("Change page rasterization quality"),
            [&] { m_settings.SetProperty<double>("rasterizationQuality", value * 0.01); });
    });
    // Connected after the box was set, because the untick for a view without a legend would
    // otherwise be stored over the user's choice.
    connect(m_legendPage, &QCheckBox::toggled, this, [this](bool on) {
        Commit(QT_TR_NOOP("Change page legend"), [&] { m_settings.SetProperty<bool>("printLegendPage", on); });
    });
}

// Emits Changed only after the transaction is committed, so listeners see the new value.
void PrintViewTab::Commit(const char* description, const std::function<void()>& edit)
{
    EditPrintSettings(tr(description), edit);
    Q_EMIT Changed();
}

} // namespace hl::gui
