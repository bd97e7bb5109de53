#include "gui/cloud/VeyraSitesDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ScopedCursor.h"

#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"
#include "utils/Exception.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <optional>

namespace hl::gui {

namespace {

QString SitesDialogText(const char* text)
{
    return QCoreApplication::translate("hl::gui::VeyraSitesDialog", text);
}

importexport::VeyraConnection& RequireConnection()
{
    importexport::VeyraConnection* connection = GetVeyraConnection();
    HL_ASSERT(connection);
    return *connection;
}

// Fills the box with the names, each carrying its id, and sorts them by
// name (case-sensitive, by character code). The item of the id stays
// current; without one the first becomes current.
void FillIdNames(QComboBox& box, const importexport::VeyraConnection::IdNames& idNames, const std::string& currentId)
{
    QSignalBlocker blocker(box);
    auto* model = qobject_cast<QStandardItemModel*>(box.model());
    HL_ASSERT(model);
    model->clear();
    std::optional<int> current;
    QList<QStandardItem*> items;
    items.reserve(static_cast<int>(idNames.size()));
    for (const auto& [id, name] : idNames) {
        auto* item = new QStandardItem(QString::fromStdString(name));
        item->setData(QString::fromStdString(id), Qt::UserRole);
        if (id == currentId) {
            current = items.size();
        }
        items.append(item);
    }
    // One insertion instead of one per item keeps large lists quick.
    model->appendColumn(items);
    box.setCurrentIndex(current.value_or(-1));
    model->sort(0, Qt::AscendingOrder);
    if (!current && box.count() > 0) {
        box.setCurrentIndex(0);
    }
}

std::string CurrentId(const QComboBox& box)
{
    return box.currentIndex() < 0 ? std::string() : box.currentData(Qt::UserRole).toString().toStdString();
}

} // namespace

VeyraSitesDialog::VeyraSitesDialog(QWidget* parent)
    : KernelDialogBase<QDialog>(SitesDialogText("Select Veyra Site"), parent)
    , m_connection(RequireConnection())
{
    const WaitCursor waitCursor;
    m_initialAccount = m_connection.GetAccount();
    m_initialSite = m_connection.GetSite();

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_organizationBox = new QComboBox(this);
    m_organizationBox->setObjectName(QStringLiteral("organization"));
    m_siteBox = new QComboBox(this);
    m_siteBox->setObjectName(QStringLiteral("site"));
    form->addRow(SitesDialogText("Select organization:"), m_organizationBox);
    form->addRow(SitesDialogText("Select site:"), m_siteBox);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VeyraSitesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VeyraSitesDialog::reject);
    layout->addWidget(buttons);

    FillOrganizations();
    FillSites();
    connect(m_organizationBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this] { OnOrganizationChanged(); });
}

void VeyraSitesDialog::FillOrganizations()
{
    FillIdNames(*m_organizationBox, m_connection.GetAccounts(), m_connection.GetAccount());
    m_connection.SetAccount(CurrentId(*m_organizationBox));
}

void VeyraSitesDialog::FillSites()
{
    m_siteBox->clear();
    if (m_connection.GetAccount().empty()) {
        return;
    }
    FillIdNames(*m_siteBox, m_connection.GetSites(), m_connection.GetSite());
}

void VeyraSitesDialog::OnOrganizationChanged()
{
    const WaitCursor waitCursor;
    m_connection.SetAccount(CurrentId(*m_organizationBox));
    FillSites();
}

void VeyraSitesDialog::accept()
{
    const WaitCursor waitCursor;
    const std::string account = m_connection.GetAccount();
    const std::string site = CurrentId(*m_siteBox);
    domain::Project* project = GetProject();
    HL_ASSERT(project);
    importexport::CartivoImportSettings& settings = importexport::CartivoImportSettings::Get(*project);
    settings.SetAccountId(account);
    settings.SetSiteId(site);
    m_connection.SetSite(site);
    KernelDialogBase<QDialog>::accept();
}

void VeyraSitesDialog::reject()
{
    const WaitCursor waitCursor;
    m_connection.SetAccount(m_initialAccount);
    m_connection.SetSite(m_initialSite);
    KernelDialogBase<QDialog>::reject();
}

} // namespace hl::gui
