/*
 * Edits the links of one material in a single direction, towards its predecessors or its
 * successors, as a flag decides. A fill lists the present links and gives the material column a
 * filter built from one walk of the link graph. An edit is tested again by the pairwise check,
 * then replaces the link the row was filled with. Links are identified by material, not by row
 * number, so sorting the rows by name does no harm.
 */
#include "gui/panels/MaterialDependencyWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"

#include "domain/Material.h"
#include "domain/Project.h"

#include <vector>

namespace hl::gui {

bool IsDependencyCandidate(const domain::Material& material, const domain::Material& candidate, bool predecessors)
{
    if (&candidate == &material) {
        return false;
    }
    // The call with true looks along the whole chain for a cycle, the one with false for a direct
    // link only. If A precedes B and B precedes C, then C is refused as a predecessor of A, but A
    // may still become a direct predecessor of C.
    if (predecessors) {
        return !candidate.HasPredecessor(material, true) && !material.HasPredecessor(candidate, false);
    }
    return !material.HasPredecessor(candidate, true) && !candidate.HasPredecessor(material, false);
}

std::unordered_set<const domain::Material*> GetRefusedDependencyCandidates(
    const domain::Material& material, bool predecessors)
{
    // A new predecessor must not already follow the material, a new
    // successor must not already precede it.
    std::unordered_set<const domain::Material*> refused {&material};
    std::vector<const domain::Material*> open {&material};
    while (!open.empty()) {
        const domain::Material* current = open.back();
        open.pop_back();
        const auto visit = [&](const domain::Material* next) {
            // A material is queued only when first inserted, so branches that meet again are
            // walked once and the loop ends even if the links contain a cycle.
            if (refused.insert(next).second) {
                open.push_back(next);
            }
        };
        // With A before B before C and B as the material, choosing predecessors walks forward and
        // refuses C; choosing successors walks back and refuses A.
        if (predecessors) {
            for (const domain::Material* successor : current->successors()) {
                visit(successor);
            }
        } else {
            for (const auto& entry : current->predecessors()) {
                visit(entry.first);
            }
        }
    }
    // The direct links on the other side exist already.
    if (predecessors) {
        for (const auto& entry : material.predecessors()) {
            refused.insert(entry.first);
        }
    } else {
        refused.insert(material.successors().begin(), material.successors().end());
    }
    return refused;
}

MaterialDependencyWidget::MaterialDependencyWidget(domain::Material& material, bool predecessors, QWidget* parent)
    : KernelTableWidget({predecessors ? tr("Predecessor") : tr("Successor"), tr("Delay")}, parent)
    , m_material(material)
    , m_predecessors(predecessors)
{
    m_emptyLastRow = true;
}

void MaterialDependencyWidget::Update()
{
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(0, {domain::Material::ClassId()});
    // The filter holds its own copy of the set, fixed at the time of this fill. Objects that are
    // not materials fail the cast and are not offered.
    SetColumnObjectFilter(0, [refused = GetRefusedDependencyCandidates(m_material, m_predecessors)](
                                 const domain::Object& object) {
        const auto* candidate = dynamic_cast<const domain::Material*>(&object);
        return candidate && !refused.contains(candidate);
    });
    SetColumnType(1, qMetaTypeId<WorkTimeDurationItem>());

    std::vector<domain::Material*> others;
    if (m_predecessors) {
        for (const auto& entry : m_material.predecessors()) {
            others.push_back(entry.first);
        }
    } else {
        others.assign(m_material.successors().begin(), m_material.successors().end());
    }
    SortByName(others);
    const domain::Project* project = GetProject();
    const domain::Calendar* calendar = project ? project->defaultCalendar() : nullptr;
    int row = 0;
    for (const domain::Material* other : others) {
        SetData(row, 0, other);
        // This second copy still names the old material after the user picks another one in the
        // cell, so SetCellData() knows which link to remove.
        SetData(row, 0, ToQVariant(other), FilledObjectRole);
        // The delay is asked of whichever material comes later in the link, so for a successor the
        // roles are swapped.
        const date::TimeDuration delay
            = m_predecessors ? m_material.GetPredecessorDelay(*other) : other->GetPredecessorDelay(m_material);
        SetData(row, 1, QVariant::fromValue(WorkTimeDurationItem {delay, calendar}));
        ++row;
    }
}

void MaterialDependencyWidget::RemoveLink(domain::Material& other)
{
    if (m_predecessors) {
        m_material.RemovePredecessor(other);
    } else {
        m_material.RemoveSuccessor(other);
    }
}

void MaterialDependencyWidget::SetCellData(int row, int /*column*/)
{
    auto* filled = dynamic_cast<domain::Material*>(GetCellObject(*this, row, 0, FilledObjectRole));
    auto* other = dynamic_cast<domain::Material*>(GetCellObject(*this, row, 0));
    // An unchanged material skips the check, since its existing link would get it refused and a
    // delay could not be edited.
    if (other && other != filled && !IsDependencyCandidate(m_material, *other, m_predecessors)) {
        // Refused like a choice the editor does not offer.
        return;
    }
    // The old link goes even when only the delay changed, and is set anew below. If the material
    // cell was emptied, the removal is the whole edit.
    if (filled) {
        RemoveLink(*filled);
    }
    if (!other) {
        return;
    }
    // A missing or invalid delay counts as zero, as when only the material has been chosen in a
    // new row.
    date::TimeDuration delay = date::TimeDuration::FromSeconds(0);
    const QVariant value = GetData(row, 1);
    if (value.userType() == qMetaTypeId<WorkTimeDurationItem>()) {
        const date::TimeDuration typed = qvariant_cast<WorkTimeDurationItem>(value).duration;
        if (typed.IsValid()) {
            delay = typed;
        }
    }
    if (m_predecessors) {
        m_material.SetPredecessor(*other, delay);
    } else {
        m_material.SetSuccessor(*other, delay);
    }
}

void MaterialDependencyWidget::DeleteRows()
{
    for (const int row : GetSelectedRows()) {
        // Rows without a material, such as the empty last one, are passed over.
        if (auto* other = dynamic_cast<domain::Material*>(GetCellObject(*this, row, 0))) {
            RemoveLink(*other);
        }
    }
}

} // namespace hl::gui
