/*
 * Puts two bulk buttons above a table of candidate tasks and keeps both in step with one task.
 * AllowAll and DenyAll replace the task's whole exception set in a transaction, commit it and
 * refill the table. Update is the heavier path, since it also has the haul candidates searched
 * again.
 */
#include "gui/panels/AllowedHaulsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/CherryTable.h"

#include "domain/HaulProblem.h"
#include "domain/Task.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace hl::gui {

AllowedHaulsWidget::AllowedHaulsWidget(domain::Task& task, QWidget* parent)
    : KernelWidgetBase(parent)
    , m_task(task)
    , m_table(new CherryTable(task, this))
    , m_toolBar(new QToolBar(this))
    , m_allowAll(new QAction(MakeIcon(QStringLiteral("check_box.png")), tr("Allow all"), this))
    , m_denyAll(new QAction(MakeIcon(QStringLiteral("check_box_uncheck.png")), tr("Deny all"), this))
{
    auto* layout = new QVBoxLayout(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->addAction(m_allowAll);
    m_toolBar->addAction(m_denyAll);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_table);
    connect(m_allowAll, &QAction::triggered, this, [this] { AllowAll(); });
    connect(m_denyAll, &QAction::triggered, this, [this] { DenyAll(); });
}

void AllowedHaulsWidget::Update()
{
    // The table searches for candidates only when it holds none, so without this call it would
    // refill from the old search.
    m_table->ClearCandidates();
    const bool canHaul = m_task.GetHaulProblem(false) == domain::HaulProblem::OK;
    m_table->setEnabled(canHaul);
    m_toolBar->setEnabled(canHaul);
    m_table->clearSpans();
    m_table->Clear();
    m_table->Refresh();
}

void AllowedHaulsWidget::AllowAll()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_task.SetHaulExceptions({});
    transaction->Commit(tr("Allow all hauls"));
    // The candidates stay cached here: the refill reads just the check marks anew from the task.
    m_table->clearSpans();
    m_table->Refresh();
}

void AllowedHaulsWidget::DenyAll()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The set stems from the table's last search, not from a fresh one.
    m_task.SetHaulExceptions(m_table->GetPossibleTasks());
    transaction->Commit(tr("Deny all hauls"));
    m_table->clearSpans();
    m_table->Refresh();
}

} // namespace hl::gui
