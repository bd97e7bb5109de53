/*
 * Keeps four process-wide on/off flags behind reading and setting functions. Three are plain
 * storage; setting the simulated interface also signs the connection off, and switching it on
 * informs the user first.
 */
#include "gui/framework/DeveloperSwitches.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Shell.h"

#include "importexport/VeyraConnection.h"
#include "importexport/VeyraSettings.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <atomic>

namespace hl::gui {

namespace {

// Atomic, so that one thread can read a switch while another sets it.
std::atomic<bool> g_showBoundingBoxes {false};
std::atomic<bool> g_showGraphicsDebugToolTip {false};
std::atomic<bool> g_cartivoMockEnabled {false};
std::atomic<bool> g_forceProductionVeyra {false};

} // namespace

bool IsShowBoundingBoxes()
{
    return g_showBoundingBoxes;
}

void SetShowBoundingBoxes(bool on)
{
    g_showBoundingBoxes = on;
}

bool IsShowGraphicsDebugToolTip()
{
    return g_showGraphicsDebugToolTip;
}

void SetShowGraphicsDebugToolTip(bool on)
{
    g_showGraphicsDebugToolTip = on;
}

bool IsCartivoMockEnabled()
{
    return g_cartivoMockEnabled;
}

void SetCartivoMockEnabled(bool on)
{
    // Stored first, so that code running while the box is open, and GetVeyraConnection below,
    // already see the new value.
    g_cartivoMockEnabled = on;
    if (on) {
        const importexport::VeyraMockAccount account = importexport::VeyraMockAccount::GetDefault();
        QMessageBox::information(GetMainWidget(), QStringLiteral("Cartivo"),
            QStringLiteral("The simulated Cartivo interface is in use.\nSign in as %1 with the password %2.")
                .arg(QString::fromStdString(account.userName), QString::fromStdString(account.password)),
            QMessageBox::Ok);
    }
    // Runs for switching on and off alike, when switching on only after the box is closed; without
    // a connection there is nothing to sign off.
    if (importexport::VeyraConnection* connection = GetVeyraConnection()) {
        connection->Logout();
    }
}

bool IsTruckMockInterface()
{
    return IsCartivoMockEnabled();
}

void SetTruckMockInterface(bool on)
{
    SetCartivoMockEnabled(on);
}

bool IsForceProductionVeyra()
{
    return g_forceProductionVeyra;
}

void SetForceProductionVeyra(bool on)
{
    g_forceProductionVeyra = on;
}

} // namespace hl::gui
