/*
 * Shows the page layout derived from the print settings and writes each control's change back to
 * the matching property. The constructor fills the controls first and connects them last, so
 * filling them records no edit. User edits pass through Commit, which wraps the write in an undo
 * step and then emits Changed. Update rebuilds the list of paper sizes only; the other controls
 * keep the values they got at construction or from the user.
 */
#include "gui/dialogs/PrintPageTab.h"

#include "gui/dialogs/PrintSettingsEdit.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/NumberText.h"
#include "gui/graphics/PageLayout.h"

#include "presentation/PrintSettings.h"
#include "utils/Exception.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

namespace hl::gui {

namespace {

// These values index the label, name, property and description arrays as well as the spin boxes,
// so all of those must keep the order left, top, right, bottom.
enum Edge { LeftEdge = 0, TopEdge = 1, RightEdge = 2, BottomEdge = 3 };

const char* const kMarginProperties[] = {
    "layoutPageMarginsLeft", "layoutPageMarginsTop", "layoutPageMarginsRight", "layoutPageMarginsBottom"};

// The result is in whatever unit the margins were read in; callers choose it. An edge other than
// the first three counts as the bottom.
double MarginOf(const QMarginsF& margins, int edge)
{
    switch (edge) {
    case LeftEdge:
        return margins.left();
    case TopEdge:
        return margins.top();
    case RightEdge:
        return margins.right();
    default:
        return margins.bottom();
    }
}

// Entry i stands for i + 1 pages, and the handlers in the constructor store index + 1 on that
// basis: a stored 3 selects index 2, and picking index 2 stores 3 again.
QComboBox* MakeScalingComboBox(int stored, bool enabled, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    for (int pages = 1; pages <= 10; ++pages) {
        box->addItem(ToPercentage(pages), pages);
    }
    // A stored value outside 1 to 10 leaves no entry current.
    box->setCurrentIndex(stored >= 1 && stored <= 10 ? stored - 1 : -1);
    // A disabled box still shows the stored count, so a setting the view cannot use stays visible.
    box->setEnabled(enabled);
    return box;
}

} // namespace

PrintPageTab::PrintPageTab(
    presentation::PrintSettings& settings, const QPrinterInfo& printer, DocumentView& view, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    // A snapshot for filling the controls. The handlers build a fresh layout from the settings,
    // since earlier edits may have changed it.
    const QPageLayout layout = MakePageLayout(settings);
    auto* column = new QVBoxLayout(this);

    auto* paper = new QGroupBox(tr("Paper"), this);
    auto* paperForm = new QFormLayout(paper);
    m_sizeComboBox = new QComboBox(paper);
    m_sizeComboBox->setObjectName(QStringLiteral("sizeComboBox"));
    paperForm->addRow(tr("Size:"), m_sizeComboBox);
    auto* orientation = new QComboBox(paper);
    orientation->setObjectName(QStringLiteral("orientationComboBox"));
    orientation->addItems({tr("Portrait"), tr("Landscape")});
    // The handler below stores the index itself as the orientation, so the order of the two items
    // is part of the stored format: 0 portrait, 1 landscape.
    orientation->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    paperForm->addRow(tr("Orientation:"), orientation);
    column->addWidget(paper);

    auto* margins = new QGroupBox(tr("Margins (%1)").arg(UnitToText(layout.units())), this);
    auto* marginsForm = new QFormLayout(margins);
    // These margins are in the layout's own units, the same as in the group title and the ones
    // OnMarginChanged passes back to the layout's setters.
    const QMarginsF shown = layout.margins();
    const char* const labels[] = {QT_TR_NOOP("Left:"), QT_TR_NOOP("Top:"), QT_TR_NOOP("Right:"), QT_TR_NOOP("Bottom:")};
    const char* const names[] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};
    QDoubleSpinBox* marginBoxes[4] = {};
    for (int edge = LeftEdge; edge <= BottomEdge; ++edge) {
        auto* box = new QDoubleSpinBox(margins);
        box->setObjectName(QString::fromLatin1(names[edge]));
        // Range and decimals are set before the value because setValue clamps and rounds to them.
        box->setRange(0.0, 99.99);
        box->setDecimals(2);
        box->setSingleStep(1.0);
        box->setValue(MarginOf(shown, edge));
        marginsForm->addRow(tr(labels[edge]), box);
        marginBoxes[edge] = box;
    }
    column->addWidget(margins);

    auto* scaling = new QGroupBox(tr("Scaling"), this);
    auto* scalingForm = new QFormLayout(scaling);
    auto* horizontal = MakeScalingComboBox(
        settings.GetProperty<std::int32_t>("horizontalScaling", 1), view.SupportsHorizontalScaling(), scaling);
    horizontal->setObjectName(QStringLiteral("horizontalScalingComboBox"));
    scalingForm->addRow(tr("Horizontal:"), horizontal);
    auto* vertical = MakeScalingComboBox(
        settings.GetProperty<std::int32_t>("verticalScaling", 1), view.SupportsVerticalScaling(), scaling);
    vertical->setObjectName(QStringLiteral("verticalScalingComboBox"));
    scalingForm->addRow(tr("Vertical:"), vertical);
    // The property holds a ratio while the box holds whole percent: 1.0 shows as 100%, and 250% is
    // written back as 2.5. The box limits the ratio to 0.1 up to 10.
    auto* magnification = MakePercentSpinBox(QStringLiteral("magnificationSpinBox"), 10, 1000, 10,
        settings.GetProperty<double>("magnification", 1.0), scaling);
    scalingForm->addRow(tr("Magnification:"), magnification);
    column->addWidget(scaling);
    column->addStretch(1);

    // Needs m_sizeComboBox to exist, and fills both it and m_pageSizes.
    Update(settings, printer);

    // The activated signal comes only from the user, not from a refill, but also when the current
    // entry is picked again; OnSizeChosen filters out that case.
    connect(m_sizeComboBox, qOverload<int>(&QComboBox::activated), this, &PrintPageTab::OnSizeChosen);
    connect(orientation, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        Commit(QT_TR_NOOP("Change page orientation"),
            [&] { m_settings.SetProperty<std::int32_t>("layoutPageOrientation", index); });
    });
    const char* const descriptions[] = {QT_TR_NOOP("Change page left margin"), QT_TR_NOOP("Change page top margin"),
        QT_TR_NOOP("Change page right margin"), QT_TR_NOOP("Change page bottom margin")};
    for (int edge = LeftEdge; edge <= BottomEdge; ++edge) {
        // The edge and the description pointer are copied into the lambda. The array is local to
        // the constructor, but the string literals it points to last as long as the program.
        connect(marginBoxes[edge], qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this, edge, description = descriptions[edge]](double value) {
                Commit(description, [&] { OnMarginChanged(edge, value); });
            });
    }
    connect(horizontal, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        Commit(QT_TR_NOOP("Change page horizontal scaling"),
            [&] { m_settings.SetProperty<std::int32_t>("horizontalScaling", index + 1); });
    });
    connect(vertical, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        Commit(QT_TR_NOOP("Change page vertical scaling"),
            [&] { m_settings.SetProperty<std::int32_t>("verticalScaling", index + 1); });
    });
    connect(magnification, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        Commit(QT_TR_NOOP("Change magnification"), [&] { m_settings.SetProperty<double>("magnification", value * 0.01); });
    });
}

// Takes the sizes the printer reports, or builds them from the page size ids when it reports none,
// and keeps the valid ones. Combo box entry i must always be m_pageSizes[i], because OnSizeChosen
// looks the size up by that index.
void PrintPageTab::Update(const presentation::PrintSettings& settings, const QPrinterInfo& printer)
{
    std::vector<QPageSize> sizes;
    for (const QPageSize& size : printer.supportedPageSizes()) {
        sizes.push_back(size);
    }
    if (sizes.empty()) {
        for (int id = 0; id < QPageSize::LastPageSize; ++id) {
            sizes.emplace_back(static_cast<QPageSize::PageSizeId>(id));
        }
    }
    m_pageSizes.clear();
    for (const QPageSize& size : sizes) {
        // The fallback ids include Custom, which on its own gives an invalid size. Dropping such
        // sizes here is what lets the assertion below hold.
        if (size.isValid()) {
            m_pageSizes.push_back(size);
        }
    }
    const QPageSize stored = MakePageLayout(settings).pageSize();
    // Clearing and refilling moves the current index; blocking the signals keeps listeners from
    // taking that for a choice.
    const QSignalBlocker blocker(m_sizeComboBox);
    m_sizeComboBox->clear();
    int current = -1;
    for (std::size_t index = 0; index < m_pageSizes.size(); ++index) {
        const QPageSize& size = m_pageSizes[index];
        HL_ASSERT(size.isValid());
        m_sizeComboBox->addItem(size.name());
        // The search does not stop at a match, so among equal sizes the last one becomes current.
        if (size == stored) {
            current = static_cast<int>(index);
        }
    }
    // Without a match the first entry is shown, while the settings keep their own size until the
    // user picks one.
    m_sizeComboBox->setCurrentIndex(current >= 0 ? current : 0);
}

QString PrintPageTab::UnitToText(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter:
        return QStringLiteral("mm");
    case QPageLayout::Point:
        return QStringLiteral("pt");
    case QPageLayout::Inch:
        return QStringLiteral("in");
    case QPageLayout::Pica:
        return QStringLiteral("pc");
    case QPageLayout::Didot:
        return QStringLiteral("didot");
    case QPageLayout::Cicero:
        return QStringLiteral("cicero");
    }
    // The switch has no default, so a unit it does not list ends here with an exception instead of
    // an empty text.
    HL_THROW_MESSAGE("false");
}

void PrintPageTab::OnSizeChosen(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pageSizes.size()) {
        return;
    }
    const QPageSize& size = m_pageSizes[static_cast<std::size_t>(index)];
    // Picking the stored size again ends here, so it adds no undo step and emits no Changed.
    if (size == MakePageLayout(m_settings).pageSize()) {
        return;
    }
    // The size is stored in whole points: A4 becomes 595 by 842.
    const QSize points = size.sizePoints();
    // Width and height are written in one Commit, so undo restores them as a pair.
    Commit(QT_TR_NOOP("Change page size"), [&] {
        m_settings.SetProperty<std::int32_t>("layoutPageSizeWidth", points.width());
        m_settings.SetProperty<std::int32_t>("layoutPageSizeHeight", points.height());
    });
}

// Runs inside Commit. The value is in the layout's units; the layout applies it and the margin is
// then read back in points. With a layout in millimetres, 10 becomes about 28.35 points and is
// stored as 28.
void PrintPageTab::OnMarginChanged(int edge, double value)
{
    QPageLayout layout = MakePageLayout(m_settings);
    // The layout refuses a margin outside the page; the property then gets
    // its previous margin back.
    switch (edge) {
    case LeftEdge:
        layout.setLeftMargin(value);
        break;
    case TopEdge:
        layout.setTopMargin(value);
        break;
    case RightEdge:
        layout.setRightMargin(value);
        break;
    default:
        layout.setBottomMargin(value);
        break;
    }
    const double points = MarginOf(layout.margins(QPageLayout::Point), edge);
    m_settings.SetProperty<double>(kMarginProperties[edge], std::round(points));
}

// The description arrives as an untranslated literal marked with QT_TR_NOOP and is translated
// here. Changed follows the commit, so its listeners read the finished settings.
void PrintPageTab::Commit(const char* description, const std::function<void()>& edit)
{
    EditPrintSettings(tr(description), edit);
    Q_EMIT Changed();
}

} // namespace hl::gui
