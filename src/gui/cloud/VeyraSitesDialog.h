#pragma once

// Chooses the cloud organization (account) and site of the project. The
// connection follows the choice while the user browses; OK stores it in the
// project's import settings as one undo step, Cancel puts back the
// connection's account and site of the start.

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>

#include <string>

class QComboBox;

namespace hl::importexport {
class VeyraConnection;
}

namespace hl::gui {

class VeyraSitesDialog : public KernelDialogBase<QDialog> {
public:
    // Works on the connection of the open document, which must be signed on.
    explicit VeyraSitesDialog(QWidget* parent);

    QComboBox* GetOrganizationBox() const { return m_organizationBox; }
    QComboBox* GetSiteBox() const { return m_siteBox; }

    void accept() override;
    void reject() override;

private:
    // The organizations by name; the connection's one stays current, or the
    // first becomes current and the connection's account.
    void FillOrganizations();
    // The sites of the connection's account by name, its site current or
    // else the first.
    void FillSites();
    void OnOrganizationChanged();

    importexport::VeyraConnection& m_connection;
    QComboBox* m_organizationBox = nullptr;
    QComboBox* m_siteBox = nullptr;
    std::string m_initialAccount;
    std::string m_initialSite;
};

} // namespace hl::gui
