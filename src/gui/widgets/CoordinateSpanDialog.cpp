#include "gui/widgets/CoordinateSpanDialog.h"

#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/Exception.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/InputRefusal.h"
#include "gui/widgets/ItemEditorFactory.h"
#include "gui/widgets/NumberEdit.h"

#include "domain/Location.h"
#include "geometry/Point.h"
#include "utils/Numeric.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace hl::gui {

namespace {

// The program's number editor, as the item views make it for doubles.
NumberEdit* MakeNumberEdit(QWidget* parent)
{
    const ItemEditorFactory factory;
    QWidget* editor = factory.createEditor(QMetaType::Double, parent);
    if (auto* number = qobject_cast<NumberEdit*>(editor)) {
        return number;
    }
    delete editor;
    return new NumberEdit(parent);
}

// Whether the line has a length to share the stations out over.
bool HasLength(const domain::Location::Centerline& line)
{
    double length = 0.0;
    const geometry::Point* previous = nullptr;
    for (const auto& entry : line) {
        if (previous != nullptr) {
            length += geometry::Distance(*previous, entry.second);
        }
        previous = &entry.second;
    }
    return length > 0.0 && std::isfinite(length);
}

} // namespace

CoordinateSpanDialog::CoordinateSpanDialog(domain::Location& location, QWidget* parent)
    : KernelDialogBase<QDialog>(tr("Change Coordinate Station Span"), parent)
    , m_location(location)
    , m_startEdit(MakeNumberEdit(this))
    , m_endEdit(MakeNumberEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Start station:"), m_startEdit);
    form->addRow(tr("End station:"), m_endEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CoordinateSpanDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CoordinateSpanDialog::reject);
    layout->addWidget(buttons);

    // The stations in use on the location, else the ends of its centerline.
    const std::optional<double> start = m_location.GetStartStation(false);
    const std::optional<double> end = m_location.GetEndStation(false);
    if (start && end) {
        m_startEdit->SetValue(*start);
        m_endEdit->SetValue(*end);
    } else if (!m_location.centerline().empty()) {
        m_startEdit->SetValue(m_location.centerline().begin()->first);
        m_endEdit->SetValue(m_location.centerline().rbegin()->first);
    }
}

void CoordinateSpanDialog::Remap()
{
    // An empty or unreadable station is refused, not taken as station 0.
    const auto station = [](NumberEdit* edit) {
        const Reading<double> read = ReadNumber(edit->GetText());
        if (!read) {
            RefuseField(edit, QString(), read.GetReason());
        }
        return *read;
    };
    const double start = station(m_startEdit);
    const double end = station(m_endEdit);
    // Checked here as well as by the location: with equal ends the stations
    // would not spread, and a line of coincident points has no length.
    if (!HasLength(m_location.centerline()) && !utils::AreEqual(start, end)) {
        throw Exception(tr("The centerline has no length over which to spread the stations"));
    }
    m_location.RemapCoordinates(start, end);
}

void CoordinateSpanDialog::accept()
{
    const bool remapped = DispatchGuarded([this] {
        Remap();
        return true;
    });
    if (remapped) {
        KernelDialogBase<QDialog>::accept();
    }
}

} // namespace hl::gui
