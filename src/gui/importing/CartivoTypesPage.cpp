/*
 * Fetches the hauls when the page opens and lets the user map their types. initializePage runs
 * FetchHauls, which hands the server's answer to the importer, and then refreshes the types table.
 * The table reports through SetTypesSelected whether any type is mapped, and isComplete passes
 * that on to the wizard. The blocking server call runs on a detached thread, and the two sides
 * meet only in a shared HaulFetch. Cancelling, or an answer without usable hauls, closes the
 * wizard.
 */
#include "gui/importing/CartivoTypesPage.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/importing/CartivoTypesWidget.h"
#include "gui/views/StatusForm.h"

#include "domain/Material.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/CartivoImporter.h"
#include "importexport/VeyraConnection.h"
#include "utils/Exception.h"

#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QWizard>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace hl::gui {
namespace {

// One fetch of hauls, shared by the page and the thread that waits for the
// server: a page that stops waiting leaves the result to the thread.
struct HaulFetch {
    // Guards the fields below; both threads hold it whenever they read or write them.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<importexport::CartivoHaul> hauls;
    // An exception from the server call, carried over so that it can be rethrown on the page's
    // side; null when the call succeeded.
    std::exception_ptr error;
};

} // namespace

CartivoTypesPage::CartivoTypesPage(QWizard* wizard, importexport::CartivoImporter& importer,
    importexport::CartivoImportSettings& settings, QWidget* parent)
    : QWizardPage(parent)
    , m_wizard(wizard)
    , m_importer(importer)
    , m_settings(settings)
    , m_status(new QFormLayout)
    , m_skipped(new QLabel(this))
    , m_criticalPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Map imported materials to project materials:"), this));
    m_typesWidget = new CartivoTypesWidget(importer, this);
    layout->addWidget(m_typesWidget);
    layout->addLayout(m_status);
    layout->addWidget(m_skipped);
    m_skipped->hide();
}

// isHidden looks at the label's own flag, so the text is returned even while the page itself is
// not on screen.
QString CartivoTypesPage::GetSkippedText() const
{
    return m_skipped->isHidden() ? QString() : m_skipped->text();
}

bool CartivoTypesPage::isComplete() const
{
    return m_typesSelected;
}

void CartivoTypesPage::SetTypesSelected(bool selected)
{
    m_typesSelected = selected;
    if (selected) {
        // The table reports after each refresh, so the row is added only when there is none yet
        // and repeated reports do not pile up.
        ClearStatusRows(*m_status);
    } else if (m_status->rowCount() == 0) {
        AddStatusRow(*m_status, m_criticalPixmap, tr("No types are selected for import"), this);
    }
    Q_EMIT completeChanged();
}

QStringList CartivoTypesPage::GetStatusTexts() const
{
    return GetStatusRowTexts(*m_status);
}

// Returns only with a result that the importer has taken in. It throws UserCancelledException on
// Cancel, Exception when the time limit passes, and otherwise whatever the server call threw.
bool CartivoTypesPage::FetchHauls()
{
    importexport::VeyraConnection* connection = m_connection ? m_connection : GetVeyraConnection();
    HL_ASSERT(connection);
    auto fetch = std::make_shared<HaulFetch>();
    // Read before the thread starts, so the thread never touches the import settings.
    const std::uint64_t cursor = m_settings.nextAfter();
    // The cloud call runs on a thread of its own; on Cancel or when the
    // server stalls the page ends it and stops waiting.
    std::thread([fetch, connection, cursor] {
        std::vector<importexport::CartivoHaul> hauls;
        std::exception_ptr error;
        try {
            hauls = connection->GetHauls(cursor);
        } catch (...) {
            error = std::current_exception();
        }
        // The lock is taken only for the handover, not during the server call, so the waiting side
        // can keep checking for Cancel.
        const std::lock_guard lock(fetch->mutex);
        fetch->hauls = std::move(hauls);
        fetch->error = error;
        fetch->finished = true;
        fetch->done.notify_all();
    }).detach();

    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + m_fetchLimit;
    ProgressDialog dialog(tr("Getting hauls from server..."), this);
    dialog.Run([&](std::atomic<bool>& cancelled) {
        std::unique_lock lock(fetch->mutex);
        // A finished result is looked for first, so hauls that arrive just as the deadline passes
        // are still used.
        while (!fetch->finished) {
            if (cancelled.load()) {
                connection->CancelHaulFetch();
                throw utils::UserCancelledException();
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                connection->CancelHaulFetch();
                timedOut = true;
                return;
            }
            // Waiting releases the mutex, which lets the other thread store its result. The 20 ms
            // bound is there for Cancel and the deadline, since neither of them signals the
            // condition.
            fetch->done.wait_for(lock, std::chrono::milliseconds(20));
        }
    });
    if (timedOut) {
        // Rounded up so that a limit under a second does not read as 0: 200 ms gives 1 s and 1500
        // ms gives 2 s.
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(m_fetchLimit).count();
        throw Exception(tr("The server did not send the hauls within %1 s").arg(seconds));
    }
    const std::lock_guard lock(fetch->mutex);
    if (fetch->error) {
        std::rethrow_exception(fetch->error);
    }
    return m_importer.LoadHauls(std::move(fetch->hauls), connection->IsMock());
}

// The call is queued because initializePage runs while the wizard is still switching pages; reject
// then runs from the event loop afterwards. Without a wizard nothing happens.
void CartivoTypesPage::CloseWizard()
{
    if (m_wizard) {
        QMetaObject::invokeMethod(m_wizard, &QWizard::reject, Qt::QueuedConnection);
    }
}

void CartivoTypesPage::initializePage()
{
    bool any = false;
    try {
        any = FetchHauls();
    } catch (const utils::UserCancelledException&) {
        CloseWizard();
        return;
    }
    // Read after the fetch, because loading the hauls is what settles this count.
    const std::size_t skipped = m_importer.GetSkippedCount();
    m_skipped->setText(tr("%n haul(s) left out: their positions are outside the project's coordinate system", "",
        static_cast<int>(skipped)));
    m_skipped->setVisible(skipped > 0);
    if (any) {
        // Refreshing also brings the page's completeness up to date, through SetTypesSelected.
        m_typesWidget->Refresh();
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cartivo"), tr("Server did not return any hauls"),
        QMessageBox::Ok);
    box.exec();
    CloseWizard();
}

} // namespace hl::gui
