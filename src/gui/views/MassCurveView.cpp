/*
 * Builds the mass curve of a project along the location axis. UpdateScene resets the state and
 * calls AddMassCurve, which sums the weighted amounts of the matching tasks into one map,
 * accumulates that map into points and scales them to heights between -1 and 1. The curve item,
 * the value axis and the conversions between value and scene share the resulting m_scaleValue, so
 * the scale has to be set before any of them is used. The ground zero found on the way fixes where
 * the curve is 0 and is drawn later as foreground.
 */
#include "gui/views/MassCurveView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/NumberText.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/views/MassCurveItem.h"
#include "gui/views/MassHaulCenterLine.h"
#include "gui/views/MovableLabelItem.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/Settings.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace hl::gui {

namespace {

using AxisInterval = AmountMap::interval_type;

// Guards the divisions by the scale: a curve that is flat at 0, or no curve, has none.
bool IsZeroScale(double scale)
{
    return utils::AreEqual(scale, 0.0, 1e-9, 1e-9);
}

// The running sums of the pieces from left to right, starting at 0.
std::vector<QPointF> Accumulate(const AmountMap& map)
{
    std::vector<QPointF> points;
    double sum = 0.0;
    for (const auto& [interval, density] : map) {
        const double lower = interval.lower();
        const double upper = interval.upper();
        // A piece that does not begin where the last one ended gets a point of its own with the
        // sum unchanged, so the curve runs level over the gap. Density 10 over 0 to 0.2 and over
        // 0.5 to 0.6 gives (0, 0), (0.2, 2), (0.5, 2), (0.6, 3).
        if (points.empty() || !utils::AreEqual(points.back().x(), lower, 1e-9, 1e-9)) {
            points.emplace_back(lower, sum);
        }
        sum += (upper - lower) * density;
        points.emplace_back(upper, sum);
    }
    return points;
}

} // namespace

std::vector<QPointF> MakeMassCurvePoints(const AmountMap& map, double x0)
{
    // The curve is 0 at x0 and sums outwards on both sides. With density 10 over 0 to 1 and x0 =
    // 0.4, the left part (0, 0), (0.4, 4) is turned into (0, 4), (0.4, 0), and the right part is
    // (0.4, 0), (1, 6).
    std::vector<QPointF> left = Accumulate(map & AxisInterval::right_open(0.0, x0));
    const std::vector<QPointF> right = Accumulate(map & AxisInterval::right_open(x0, 1.0));
    // Empty when x0 is 0, and back() needs a point.
    if (!left.empty()) {
        const double last = left.back().y();
        for (QPointF& point : left) {
            point.setY(last - point.y());
        }
    }
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

MassCurveView::MassCurveView(DocumentViewManager& manager)
    : GraphicalView(manager, presentation::MassCurveViewSettings::ClassId(), SceneFeature)
{
    m_locationAxis = new LocationAxis(this);
    SetHorizontalAxis(m_locationAxis);
    m_valueAxis = new ValueAxis(this);
    // Scene y grows downwards while values grow upwards, as in ValueToScene.
    m_valueAxis->SetReversed(true);
    SetVerticalAxis(m_valueAxis);
}

MassCurveView::~MassCurveView()
{
    // Called while the object is still a MassCurveView: after this body, virtual calls would reach
    // only the base class.
    RemoveFromManager();
}

const serialization::StateObject* MassCurveView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->massCurveViewSettings() : nullptr;
}

serialization::StateObject* MassCurveView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->massCurveViewSettings() : nullptr;
}

presentation::MassCurve* MassCurveView::GetMassCurve() const
{
    // Missing settings pass through the cast as null and give no curve.
    const auto* settings = dynamic_cast<const presentation::MassCurveViewSettings*>(GetViewSettings());
    return settings ? settings->GetMassCurve() : nullptr;
}

std::pair<double, double> MassCurveView::GetValueRange() const
{
    return {m_minimumValue, m_maximumValue};
}

double MassCurveView::ValueToScene(double value) const
{
    if (IsZeroScale(m_scaleValue)) {
        return 0.0;
    }
    // Turns the sign as well: at a scale of 200, the value 50 lies at -0.25 and -200 at 1.
    // SceneToValue is the inverse, except that without a scale both give 0.
    return utils::Interpolate(value, -m_scaleValue, m_scaleValue, 1.0, -1.0);
}

double MassCurveView::SceneToValue(double sceneY) const
{
    if (IsZeroScale(m_scaleValue)) {
        return 0.0;
    }
    return utils::Interpolate(sceneY, 1.0, -1.0, -m_scaleValue, m_scaleValue);
}

QString MassCurveView::MakeLocationText(double sceneX, bool multiline) const
{
    QStringList parts;
    for (const auto& [location, station] : m_locationAxis->GetStationsAt(sceneX)) {
        parts.append(QStringLiteral("%1: %2").arg(QString::fromStdString(location->GetName()), ToString(station, QLocale())));
    }
    return parts.join(multiline ? QStringLiteral(";\n") : QStringLiteral(";"));
}

void MassCurveView::UpdateScene(QGraphicsScene& scene)
{
    // Reset first, because AddMassCurve returns early without a curve or project and would leave
    // the values and the item pointer of the last scene.
    m_minimumValue = 0.0;
    m_maximumValue = 0.0;
    m_scaleValue = 0.0;
    m_curveItem = nullptr;
    m_groundZeroX.reset();
    m_groundZeroText.clear();
    AddMassCurve(scene);
    auto* line = new MassHaulCenterLine(*this);
    // Behind items at the default z value of 0. The line is added even when there is no curve.
    line->setZValue(-10.0);
    scene.addItem(line);
    // Unit and range come from the curve just added, so the axis is set up after it.
    m_valueAxis->SetUnit(m_curveItem ? m_curveItem->GetUnit() : QString());
    m_valueAxis->SetRange(-m_scaleValue, m_scaleValue);
    m_valueAxis->UpdateLayout();
}

void MassCurveView::AddMassCurve(QGraphicsScene& scene)
{
    presentation::MassCurve* curve = GetMassCurve();
    const domain::Project* project = GetProject();
    if (!curve || !project) {
        return;
    }
    const auto materials = curve->materials();
    const presentation::Filter* filter = GetActiveFilter();
    if (filter) {
        filter->Update(false);
    }
    AmountMap total;
    total.add({AxisInterval::right_open(0.0, 1.0), 0.0});
    for (const domain::Task* task : project->GetTasks(true)) {
        const domain::Location* location = task->location();
        const domain::Material* material = task->material();
        // A task counts only if it passes the filter, has a material and a location on this axis,
        // and is a must-haul task where the curve asks for those.
        if ((filter && !filter->IsPresent(*task)) || !location || !material
            || !m_locationAxis->HasLocation(*location) || (curve->onlyMustHaulTasks() && !task->mustHaul())) {
            continue;
        }
        const domain::MassUsage usage = material->GetMassUsage();
        if ((usage != domain::MassUsage::Cut && usage != domain::MassUsage::Fill) || !curve->HasMaterial(*material)) {
            continue;
        }
        const auto i = materials.find(material);
        // Relies on HasMaterial and materials() agreeing; the factor is read from the entry next.
        HL_ASSERT(i != materials.end());
        // The factor is kept for cut and negated for fill: 1.2 becomes -1.2, so the two work
        // against each other in the sum.
        const double weight = usage == domain::MassUsage::Cut ? i->second : -i->second;
        total += ToAxisMap(*m_locationAxis, *location, MakeAmountMap(GetTaskAmounts(*task, false)), weight);
    }

    double x0 = 0.0;
    if (const domain::Location* location = curve->groundZeroLocation()) {
        const double station = curve->groundZeroStation();
        m_groundZeroX = m_locationAxis->MapStationToScene(*location, station, false, nullptr, true);
        m_groundZeroText = tr("Start location: %1, station: %2")
                               .arg(QString::fromStdString(location->GetName()), ToString(station, QLocale()));
        // Without a ground zero, or with one that has no place on the axis, the sums start at the
        // left edge.
        x0 = m_groundZeroX.value_or(0.0);
    }
    std::vector<QPointF> points = MakeMassCurvePoints(total, x0);
    // Both limits started at 0, so the range includes 0 even for a curve wholly on one side.
    for (const QPointF& point : points) {
        m_minimumValue = std::min(m_minimumValue, point.y());
        m_maximumValue = std::max(m_maximumValue, point.y());
    }
    // The larger reach scales both directions, which keeps 0 in the middle: for -50 to 200 the
    // scale is 200 and the heights run from 0.25 to -1.
    m_scaleValue = std::max(m_maximumValue, -m_minimumValue);
    for (QPointF& point : points) {
        point.setY(IsZeroScale(m_scaleValue) ? 0.0 : -point.y() / m_scaleValue);
    }

    auto* item = new MassCurveItem(*this, *curve, std::move(points));
    scene.addItem(item);
    AddItem(item, curve);
    // Kept for the position marker and the axis unit; UpdateScene clears it before the next build.
    m_curveItem = item;
    auto* label = new MovableLabelItem(*this, item, QString::fromStdString(curve->GetName()), false, *curve,
        MakeSettingsKey(QStringLiteral("labelPosition")), {}, 0.5);
    scene.addItem(label);
    AddItem(label, curve);
}

QString MassCurveView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    return MakeLocationText(scenePoint.x(), false);
}

void MassCurveView::DrawForeground(QPainter& painter, const QRect& rect)
{
    GraphicalView::DrawForeground(painter, rect);
    SceneWidget* widget = GetSceneWidget();
    // Also empty when the ground zero location could not be mapped to the axis; no line or text is
    // drawn then.
    if (!m_groundZeroX || !widget) {
        return;
    }
    const QTransform& transform = widget->GetTransform();
    const double x0 = *m_groundZeroX;
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 255, 100), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    // The ends are mapped to pixels first, so the pen width and the text size do not follow the
    // zoom.
    const QPointF top = transform.map(QPointF(x0, -0.3));
    painter.drawLine(top, transform.map(QPointF(x0, 0.3)));
    painter.setPen(Qt::black);
    painter.translate(top + QPointF(5.0, 0.0));
    // The text reads downwards from the top of the line, standing 5 pixels to its right.
    painter.rotate(90.0);
    painter.drawText(QPointF(0.0, 0.0), m_groundZeroText);
    painter.restore();
}

QRectF MassCurveView::GetDefaultViewRect() const
{
    const double mh = m_locationAxis->GetMarginRatio();
    const double mv = m_valueAxis->GetMarginRatio();
    // The curve fills 0 to 1 across and -1 to 1 down; margins of 0.05 widen this to -0.05 to 1.05
    // and -1.05 to 1.05.
    return QRectF(QPointF(-mh, -1.0 - mv), QPointF(1.0 + mh, 1.0 + mv));
}

void MassCurveView::ShowPositionMarker(const QPointF& scenePoint)
{
    // Null while the view has no curve, when there is nothing to read out.
    if (m_curveItem) {
        m_curveItem->ShowValueAt(scenePoint);
    }
}

void MassCurveView::HidePositionMarker()
{
    if (m_curveItem) {
        m_curveItem->HideValue();
    }
}

} // namespace hl::gui
