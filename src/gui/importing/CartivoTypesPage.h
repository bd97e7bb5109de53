#pragma once

// The truck-haul import page that fetches the hauls from the cloud site and
// maps their material types to project materials. The fetch runs under a
// progress dialog that can be cancelled and gives up on a server that does
// not answer in time.

#include <QPixmap>
#include <QWizardPage>

#include <chrono>

class QFormLayout;
class QLabel;
class QWizard;

namespace hl::importexport {
class CartivoImporter;
class CartivoImportSettings;
class VeyraConnection;
} // namespace hl::importexport

namespace hl::gui {

class CartivoTypesWidget;

class CartivoTypesPage : public QWizardPage {
    Q_OBJECT

public:
    CartivoTypesPage(QWizard* wizard, importexport::CartivoImporter& importer,
        importexport::CartivoImportSettings& settings, QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;

    // Called by the types table after each refresh.
    void SetTypesSelected(bool selected);

    // The connection the page fetches from; null (the default) takes the
    // open document's.
    void SetConnection(importexport::VeyraConnection* connection) { m_connection = connection; }
    // How long a fetch waits for the server.
    void SetFetchLimit(std::chrono::milliseconds limit) { m_fetchLimit = limit; }

    CartivoTypesWidget* GetTypesWidget() const { return m_typesWidget; }
    // The texts of the status rows.
    QStringList GetStatusTexts() const;
    // The note on hauls left out for their positions; empty when none were.
    QString GetSkippedText() const;

private:
    // Fetches and converts the hauls; true when there is at least one.
    bool FetchHauls();
    void CloseWizard();

    QWizard* m_wizard;
    importexport::CartivoImporter& m_importer;
    importexport::CartivoImportSettings& m_settings;
    importexport::VeyraConnection* m_connection = nullptr;
    CartivoTypesWidget* m_typesWidget;
    QFormLayout* m_status;
    QLabel* m_skipped;
    QPixmap m_criticalPixmap;
    bool m_typesSelected = false;
    std::chrono::milliseconds m_fetchLimit {30000};
};

} // namespace hl::gui
