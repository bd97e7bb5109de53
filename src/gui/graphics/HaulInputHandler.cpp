/*
 * Drives the drag that creates a haul: the press fixes the source task and puts a rubber band into
 * the scene, moves stretch it, and the release opens the dialog. All three ask FindTarget, which
 * seeks a source while m_source is null and a destination once a press has set it. The constructor
 * highlights the tasks a drag can start from, the press replaces that set with one built around
 * the chosen source, and the destructor ends by dimming an empty set.
 */
#include "gui/graphics/HaulInputHandler.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/AddHaulDialog.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/HaulItem.h"
#include "gui/graphics/HaulTarget.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/HaulChecker.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QToolTip>

#include <optional>

namespace hl::gui {

namespace {

// Whether material of the source task can go to the destination material,
// through one of the facility's outputs for a facility.
bool Fits(const domain::Material& source, const domain::Material& destination)
{
    // Material with the mass usage Cut is asked directly. Any other goes through its facility
    // outputs: one that fits is enough, and without outputs nothing fits.
    if (source.GetMassUsage() == domain::MassUsage::Cut) {
        return source.CanBeHauledTo(destination, false);
    }
    for (const domain::Material* output : domain::GetFacilityOutputs(source)) {
        if (output->CanBeHauledTo(destination, false)) {
            return true;
        }
    }
    return false;
}

bool HasSourceMaterial(const domain::Object* object)
{
    // The cast gives null both for a null object and for one that is not a task, so either counts
    // as no source.
    const auto* task = dynamic_cast<const domain::Task*>(object);
    return task && task->material() && task->material()->IsSource();
}

} // namespace

HaulInputHandler::HaulInputHandler(GraphicalView& view)
    : InputHandler(view, QStringLiteral("InsertHaul"))
{
    // Without a project m_checker stays null, and a press then lights the source alone.
    if (const domain::Project* project = GetProject()) {
        m_checker = std::make_unique<domain::HaulChecker>(*project);
    }
    ObjectSet sources;
    for (domain::Object* object : view.GetObjects()) {
        if (HasSourceMaterial(object)) {
            sources.insert(object);
        }
    }
    if (!sources.empty()) {
        view.HighlightObjects(sources);
    } else {
        view.DimObjects({});
    }
    view.GetSceneWidget()->update();
}

HaulInputHandler::~HaulInputHandler()
{
    // The tool tip is not owned by this handler, so it could outlast a mode that ends in the
    // middle of a drag.
    QToolTip::hideText();
    GetView().DimObjects({});
    if (SceneWidget* sceneWidget = GetView().GetSceneWidget()) {
        sceneWidget->update();
    }
}

void HaulInputHandler::ClearSceneItems()
{
    // A scene deletes its items when it is cleared, while m_rubberBand owns this one too. Deleting
    // it here takes it out of the scene first, so it is not deleted twice. The source stays set,
    // which is why MouseMove tests for the band separately.
    m_rubberBand.reset();
}

HaulInputHandler::Target HaulInputHandler::FindTarget(
    GraphicalView& view, const Event& event, const domain::Task* source)
{
    Target target;
    target.point = event.scenePosition;
    // The first item from the top whose shape holds the point and whose
    // task fits. Shapes are tested only for tasks that fit: a point lies in
    // the bounds of a whole stack of amounts, and their outlines are dear.
    QGraphicsScene& scene = view.GetScene();
    const QList<QGraphicsItem*> items =
        scene.items(event.scenePosition, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    std::optional<QList<QGraphicsItem*>> shapeHits;
    for (QGraphicsItem* item : items) {
        auto* task = dynamic_cast<domain::Task*>(view.FindObject(item));
        const domain::Material* material = task ? task->material() : nullptr;
        // Without a source the task must be able to give material, with one it must be able to
        // take it; whether the two materials go together is tested after the loop.
        if (!material || (source ? !material->IsDestination() : !material->IsSource())) {
            continue;
        }
        if (item->flags() & QGraphicsItem::ItemIgnoresTransformations) {
            // Such items are hit in device terms: the scene says.
            if (!shapeHits) {
                shapeHits = scene.items(event.scenePosition, Qt::IntersectsItemShape, Qt::DescendingOrder);
            }
            if (!shapeHits->contains(item)) {
                continue;
            }
        } else if (!item->contains(item->sceneTransform().inverted().map(event.scenePosition))) {
            continue;
        }
        target.task = task;
        // A HaulTarget supplies its own point, so the arrow ends there and not wherever the mouse
        // happens to be within the shape.
        if (const auto* haulTarget = dynamic_cast<const HaulTarget*>(item)) {
            target.point = haulTarget->GetAnchorPoint();
        }
        break;
    }
    // Tested for the topmost candidate alone: if its material does not fit, no task is returned,
    // even where a fitting one lies beneath. The point is then the origin, so callers must look at
    // the task before using it.
    if (source && target.task) {
        const domain::Material* from = source->material();
        if (!from || !Fits(*from, *target.task->material())) {
            return {nullptr, QPointF()};
        }
    }
    return target;
}

bool HaulInputHandler::LButtonDown(const Event& event)
{
    const Target target = FindTarget(GetView(), event, m_source);
    if (!target.task) {
        return false;
    }
    m_source = target.task;
    m_sourcePoint = target.point;
    m_rubberBand = std::make_unique<HaulItem>(GetSceneWidget());
    GetView().GetScene().addItem(m_rubberBand.get());
    // Both ends start at the source point, so the band has no length until the first move.
    m_rubberBand->SetEnds(m_sourcePoint, m_sourcePoint);

    // Ends the material cannot reach are dimmed; blocked pairs and missing
    // routes stay lit.
    ObjectSet lit {m_source};
    for (domain::Object* object : GetView().GetObjects()) {
        auto* task = dynamic_cast<domain::Task*>(object);
        if (!task || task == m_source || !m_checker) {
            continue;
        }
        bool possible = true;
        for (const domain::HaulProblem problem :
            m_checker->GetProblems(*m_source, *task, nullptr, true, std::nullopt, false)) {
            if (problem == domain::HaulProblem::INVALID_MASS_USAGE
                || problem == domain::HaulProblem::INVALID_SUITABILITIES || problem == domain::HaulProblem::NO_ROUTE) {
                possible = false;
                break;
            }
        }
        if (possible) {
            lit.insert(task);
        }
    }
    GetView().HighlightObjects(lit);
    GetSceneWidget().update();
    return true;
}

bool HaulInputHandler::MouseMove(const Event& event)
{
    const Target target = FindTarget(GetView(), event, m_source);
    // Before a press the task found is a possible source, with no second task to name, so the tip
    // stays hidden.
    if (m_source && target.task) {
        // The tip is rich text, so names are escaped to keep a < in them from being read as a tag.
        // Filling both places in one call of arg keeps a %2 within the first name from being
        // replaced by the second.
        m_toolTipText = tr("<p><b>Create haul</b></p><p style='white-space: pre'>%1 &rarr; %2</p>")
                            .arg(QString::fromStdString(m_source->GetName()).toHtmlEscaped(),
                                QString::fromStdString(target.task->GetName()).toHtmlEscaped());
        QToolTip::showText(QCursor::pos(), m_toolTipText, &GetSceneWidget());
    } else {
        m_toolTipText.clear();
        QToolTip::hideText();
    }
    if (m_rubberBand) {
        // The free end snaps to the target's point over a fitting task and follows the mouse
        // elsewhere.
        m_rubberBand->SetEnds(m_sourcePoint, target.task ? target.point : event.scenePosition);
    }
    return true;
}

bool HaulInputHandler::LButtonUp(const Event& event)
{
    if (!m_source) {
        return false;
    }
    // The band and the tip go first because exec() blocks in its own event loop, and both could
    // stay in view while the dialog is open.
    m_rubberBand.reset();
    QToolTip::hideText();
    const Target target = FindTarget(GetView(), event, m_source);
    if (target.task) {
        AddHaulDialog dialog(m_source, target.task, nullptr);
        dialog.exec();
    }
    // Reached with or without a target, and whatever the dialog returned.
    GetView().ScheduleUpdate();
    return false;
}

} // namespace hl::gui
