/*
 * Keeps four on/off switches for the whole process in file-local atomics, read and written through
 * plain functions.
 */
#include "gui/DeveloperSwitches.h"

#include "gui/Accessors.h"
#include "gui/MainWindow.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <atomic>

namespace hl::gui {

namespace {

// Being atomic, a switch can be read on one thread while another sets it.
std::atomic<bool> g_showBoundingBoxes {false};
std::atomic<bool> g_showGraphicsDebugToolTip {false};
std::atomic<bool> g_truckMockInterface {false};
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

bool IsTruckMockInterface()
{
    return g_truckMockInterface;
}

void SetTruckMockInterface(bool on)
{
    // The switch is stored before the box opens. The box is modal and returns only once closed, so
    // code run by its event loop already reads the new value.
    g_truckMockInterface = on;
    if (on) {
        QMessageBox::information(GetMainWindow(), QStringLiteral("Cartivo"),
                                 QStringLiteral("The simulated Cartivo interface is in use."), QMessageBox::Ok);
    }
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
