// The sites dialog on a large organization: filling and sorting 1,000
// organizations and 1,000 sites, and refilling the sites when the
// organization changes. A connection of the benchmark's own serves the
// lists, so the figures are the dialog's alone.

#include "GuiBenchApplication.h"

#include "gui/cloud/VeyraSitesDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"

#include "importexport/VeyraConnection.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace hl::gui;

// Signed on, with 1,000 organizations of 1,000 sites each, named in an
// order that sorting has to change.
class ListedConnection : public hl::importexport::VeyraConnection {
public:
    explicit ListedConnection(hl::domain::Project& project)
        : VeyraConnection(project, hl::importexport::VeyraEndpoints {})
    {
        for (int index = 0; index < Count; ++index) {
            const std::string number = std::to_string((index * 7919) % Count);
            m_accounts.emplace_back("account-" + std::to_string(index), "Organization " + number);
            m_sites.emplace_back("site-" + std::to_string(index), "Site " + number);
        }
    }

    IdNames GetAccounts() override { return m_accounts; }
    void SetAccount(const std::string& accountId) override
    {
        if (accountId != m_account) {
            m_account = accountId;
            m_site.clear();
        }
    }
    IdNames GetSites() override { return m_sites; }
    void SetSite(const std::string& siteId) override { m_site = siteId; }
    std::string GetAccount() const override { return m_account; }
    std::string GetSite() const override { return m_site; }
    bool IsLoggedIn() const override { return true; }

    static constexpr int Count = 1000;

private:
    IdNames m_accounts;
    IdNames m_sites;
    std::string m_account = "account-500";
    std::string m_site;
};

struct SitesBenchDocument {
    SitesBenchDocument()
    {
        bench::EnsureGuiBenchApplication();
        document = std::make_unique<Document>(QString(), false);
        document->ReplaceVeyraConnection(std::make_unique<ListedConnection>(*document->GetProject()));
        SetCurrentDocument(document.get());
    }
    ~SitesBenchDocument() { SetCurrentDocument(nullptr); }

    std::unique_ptr<Document> document;
};

// Target: under 200 ms.
void BM_SitesDialogFillsAndSortsOrganizationsAndSites(benchmark::State& state)
{
    SitesBenchDocument bench;
    for (auto _ : state) {
        VeyraSitesDialog dialog(nullptr);
        benchmark::DoNotOptimize(dialog.GetSiteBox()->count());
    }
}
BENCHMARK(BM_SitesDialogFillsAndSortsOrganizationsAndSites)->Unit(benchmark::kMillisecond);

// Target: under 100 ms.
void BM_SitesDialogRefillsSitesOnAnotherOrganization(benchmark::State& state)
{
    SitesBenchDocument bench;
    VeyraSitesDialog dialog(nullptr);
    QComboBox& organizations = *dialog.GetOrganizationBox();
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % organizations.count();
        organizations.setCurrentIndex(index);
        benchmark::DoNotOptimize(dialog.GetSiteBox()->count());
    }
}
BENCHMARK(BM_SitesDialogRefillsSitesOnAnotherOrganization)->Unit(benchmark::kMillisecond);

} // namespace
