/*
 * Lists the selected tasks in a starting order, lets the user rearrange them and links each one to
 * the next on OK. GetChainOrder decides only how the list begins; accept takes the final order
 * from the order widget. The tasks travel in the items' data, packed by ToQVariant and unpacked by
 * ToObject, so the dialog keeps no list of its own. All links are made inside one transaction.
 */
#include "gui/dialogs/ChainTasksDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Transaction.h"
#include "gui/views/GanttView.h"
#include "gui/widgets/OrderWidgetBase.h"

#include "domain/Dependency.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace hl::gui {

namespace {

// Objects that are not tasks are dropped. Both sorts are stable, so tasks with equal keys keep the
// order in which the selection gave them.
std::vector<domain::Task*> GetChainOrder(const ObjectSet& selection, const View* view)
{
    std::vector<domain::Task*> tasks;
    for (domain::Object* object : selection) {
        if (auto* task = dynamic_cast<domain::Task*>(object)) {
            tasks.push_back(task);
        }
    }
    if (const auto* gantt = dynamic_cast<const GanttView*>(view)) {
        std::unordered_map<const domain::Object*, int> rows;
        int row = 0;
        for (const domain::Object* object : gantt->GetRowObjects()) {
            // An object shown in several rows keeps its first one, since emplace does not replace
            // an entry, though the row number still goes up.
            rows.emplace(object, row++);
        }
        const auto rowOf = [&rows](const domain::Task* task) {
            const auto found = rows.find(task);
            // A task without a row counts as row 0 and so sorts to the front.
            return found == rows.end() ? 0 : found->second;
        };
        std::stable_sort(tasks.begin(), tasks.end(),
            [&rowOf](const domain::Task* a, const domain::Task* b) { return rowOf(a) < rowOf(b); });
    } else {
        std::stable_sort(tasks.begin(), tasks.end(),
            [](const domain::Task* a, const domain::Task* b) { return a->startTime() < b->startTime(); });
    }
    return tasks;
}

} // namespace

ChainTasksDialog::ChainTasksDialog(const ObjectSet& selection, QWidget* parent, const View* view)
    : DialogBase<QDialog>(tr("Chain Tasks"), parent)
    , m_order(new ListOrderWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    const QIcon& icon = ClassIdTranslator::GetTable().GetIcon(domain::Task::ClassId(), true);
    for (const domain::Task* task : GetChainOrder(selection, view)) {
        m_order->AddItem({QString::fromStdString(task->GetName()), ToQVariant(task), icon, QString()});
    }
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ChainTasksDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ChainTasksDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Create dependencies to chain tasks in the following order:"), this));
    layout->addWidget(m_order);
    layout->addWidget(m_buttons);
}

void ChainTasksDialog::accept()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::vector<ListWidgetAdapterItem> items = m_order->GetItems();
    // Written as i + 1 because size() - 1 would wrap around for an empty list. Tasks A, B and C
    // give the links A to B and B to C; one task or none gives no link.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        auto* task1 = dynamic_cast<domain::Task*>(ToObject(items[i].data));
        auto* task2 = dynamic_cast<domain::Task*>(ToObject(items[i + 1].data));
        HL_ASSERT(task1);
        HL_ASSERT(task2);
        // Only a link of this same type counts; a pair joined by another type still gets its
        // Finish-Start dependency.
        if (domain::HasDependency(*task1, *task2, domain::DependencyType::FinishStart)) {
            continue;
        }
        serialization::Create<domain::Dependency>(
            *task1, *task2, domain::DependencyType::FinishStart, date::TimeDuration::FromSeconds(0), true, true);
    }
    // Reached only if every link was made. An error from Create leaves before the commit and
    // before the dialog closes.
    transaction->Commit(tr("Chain tasks"));
    QDialog::accept();
}

} // namespace hl::gui
