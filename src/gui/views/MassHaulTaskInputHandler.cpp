/*
 * Turns a click or drag in the diagram into a new task. A rectangle item follows the mouse between
 * the two points as a preview, and the task is then built from the points alone, not from that
 * item. Both points are first resolved to stations on one shared location. Equal stations end in a
 * non-linear task, while differing ones go on to get a material, an amount and a direction.
 */
#include "gui/views/MassHaulTaskInputHandler.h"

#include "gui/framework/Exception.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/views/IntervalPolygons.h"
#include "gui/views/MassHaulView.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// The first material of the usage; for a project without cut and fill
// materials both are made and linked, and the one of the side is taken.
domain::Material* FindOrMakeMaterial(domain::Project& project, bool upper)
{
    const domain::MassUsage wanted = upper ? domain::MassUsage::Cut : domain::MassUsage::Fill;
    for (domain::Material* material : project.GetMaterials()) {
        if (material->GetMassUsage() == wanted) {
            return material;
        }
    }
    // Reached only when the wanted side has no material. The other side may still exist and is
    // then reused, the last one found if there are several, so only what is missing gets made.
    domain::Material* cut = nullptr;
    domain::Material* fill = nullptr;
    for (domain::Material* material : project.GetMaterials()) {
        if (material->GetMassUsage() == domain::MassUsage::Cut) {
            cut = material;
        } else if (material->GetMassUsage() == domain::MassUsage::Fill) {
            fill = material;
        }
    }
    if (!cut) {
        cut = serialization::Create<domain::Material>(&project);
        cut->SetName(MassHaulTaskInputHandler::tr("Cut").toStdString());
    }
    if (!fill) {
        fill = serialization::Create<domain::Material>(&project);
        fill->SetName(MassHaulTaskInputHandler::tr("Fill").toStdString());
    }
    cut->AddOrUpdateDestination(*fill, 1.0);
    return upper ? cut : fill;
}

} // namespace

MassHaulTaskInputHandler::MassHaulTaskInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertTask"),
          tr("Left click to add non-linear task. Left click and drag to add linear task. Right click or Esc to "
             "cancel."))
{
}

std::unique_ptr<GraphicsObjectItem> MassHaulTaskInputHandler::MakeItem(
    SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    return std::make_unique<RectangleGraphicsItem>(QRectF(firstPoint, firstPoint), sceneWidget);
}

void MassHaulTaskInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint)
{
    // The cast relies on MakeItem having made the item. A drag to the left or upwards gives a
    // negative width or height, which normalizing turns positive.
    static_cast<RectangleGraphicsItem&>(item).SetRect(QRectF(firstPoint, secondPoint).normalized());
}

domain::Object* MassHaulTaskInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& p1, const QPointF& p2)
{
    GraphicalView& view = GetView();
    const auto* locationAxis = dynamic_cast<const LocationAxis*>(view.GetHorizontalAxis());
    HL_ASSERT(locationAxis);
    const LocationAxis::CommonLocation common = locationAxis->FindCommonLocation(p1.x(), p2.x(),
        [&view](const std::unordered_set<const domain::Location*>& candidates) -> const domain::Location* {
            return SelectLocation(&view, candidates, 2);
        });
    // Checked before anything is created, so a refused drag leaves no task or material behind.
    if (!common.location) {
        throw Exception(tr("Both ends must be on the same location"));
    }
    auto* location = const_cast<domain::Location*>(common.location);
    domain::Project& project = location->GetProject();
    const double s1 = common.station1;
    const double s2 = common.station2;
    const double lo = std::min(s1, s2);
    const double hi = std::max(s1, s2);
    auto* task = serialization::Create<domain::Task>(*project.rootTask());
    task->SetProperty("location", location);
    // A purely vertical drag also lands here, and its height is ignored.
    if (utils::AreEqual(lo, hi)) {
        task->SetProperty("order", domain::Task::Order::NON_LINEAR);
        task->SetProperty("centerOfMass", std::optional<double>(lo));
        return task;
    }
    // Scene y grows downwards, so a negative sum puts the drag's middle above the centre line: -30
    // and 10 give -20, a cut; a sum of exactly 0 counts as fill.
    const bool upper = p1.y() + p2.y() < 0.0;
    domain::Material* material = FindOrMakeMaterial(project, upper);
    const auto* massHaulView = dynamic_cast<const MassHaulView*>(&view);
    double amount = massHaulView ? massHaulView->ToAmount(std::abs(p1.y() - p2.y()), std::abs(p1.x() - p2.x())) : 0.0;
    // A view of another kind yields 0 above, so the task gets a default amount instead of none.
    if (std::abs(amount) <= 1e-9) {
        amount = 10000.0;
    }
    task->Add(lo, hi, amount, true);
    // The sorted range has lost the drag's direction, so the unsorted stations decide: from 300 to
    // 100 the range is 100 to 300 and the order HIGH.
    task->SetProperty("order", s1 > s2 ? domain::Task::Order::HIGH : domain::Task::Order::LOW);
    task->SetProperty("material", material);
    return task;
}

} // namespace hl::gui
