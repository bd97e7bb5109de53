// The main window's state between runs: geometry, toolbars, working
// directory, recent files, quick access commands and the dock arrangement in
// the settings store, the dock arrangement of each project, and the named
// window layouts saved as files.

#include "gui/app/MainWindow.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/QuickAccessToolbar.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/WindowLayouts.h"

#include "dock/DockManager.h"
#include "domain/Project.h"
#include "utils/Logging.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace hl::gui {

namespace {

const QString kGeometryKey = QStringLiteral("geometry");
const QString kWindowStateKey = QStringLiteral("windowState");
const QString kWorkingDirectoryKey = QStringLiteral("workingDirectory");
const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kQuickAccessToolbarKey = QStringLiteral("quickAccessToolbar");
const QString kDockStateKey = QStringLiteral("dockState");

// Restores the text with the dock manager opening, for every saved dock that
// does not exist, the view its name stands for.
void RestoreDockStateWithViews(MainWindow& window, const QString& text)
{
    dock::DockManager& docks = dock::DockManager::GetInstance();
    docks.SetDockWidgetFactory([&window](const QString& name) { return window.OpenView(ToUuid(name)); });
    try {
        docks.RestoreState(text);
    } catch (...) {
        docks.SetDockWidgetFactory(nullptr);
        throw;
    }
    docks.SetDockWidgetFactory(nullptr);
}

} // namespace

void MainWindow::FitFirstStartToScreen()
{
    // Qt's default size leaves a large screen mostly empty and crowds the
    // ribbon: the first start takes most of the screen instead.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    if (available.width() <= width() && available.height() <= height()) {
        return;
    }
    const QSize size(std::max(width(), available.width() * 9 / 10), std::max(height(), available.height() * 9 / 10));
    QRect frame(QPoint(), size.boundedTo(available.size()));
    frame.moveCenter(available.center());
    setGeometry(frame);
}

void MainWindow::RestoreSettings()
{
    const QSettings settings;
    if (settings.contains(kGeometryKey)) {
        restoreGeometry(settings.value(kGeometryKey).toByteArray());
    } else {
        FitFirstStartToScreen();
    }
    restoreState(settings.value(kWindowStateKey).toByteArray(), 0);
    m_commands->SetWorkingDirectory(
        settings
            .value(kWorkingDirectoryKey, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
    m_commands->SetRecentFiles(settings.value(kRecentFilesKey).toStringList());
    const QStringList quickAccess =
        settings.value(kQuickAccessToolbarKey, QStringList {QStringLiteral("Undo"), QStringLiteral("Redo")})
            .toStringList();
    if (quickAccess != m_quickAccessToolbar->GetCommands()) {
        m_quickAccessToolbar->SetCommands(quickAccess);
    }
    const QString dockState = settings.value(kDockStateKey).toString();
    try {
        dock::DockManager::GetInstance().RestoreState(dockState);
    } catch (const std::exception& error) {
        // A damaged arrangement leaves the default one in place.
        HL_LOG(warning) << "MainWindow: dockState refused: " << error.what();
    }
}

void MainWindow::SaveSettings()
{
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kWindowStateKey, saveState(0));
    settings.setValue(kWorkingDirectoryKey, m_commands->GetWorkingDirectory());
    settings.setValue(kRecentFilesKey, m_commands->GetRecentFiles());
    settings.setValue(kQuickAccessToolbarKey, m_quickAccessToolbar->GetCommands());
    settings.setValue(kDockStateKey, dock::DockManager::GetInstance().SaveState());
    SaveApplicationSettings(GetApplicationSettings());
}

void MainWindow::SaveProjectDockState(const Document& document)
{
    if (const domain::Project* project = document.GetProject()) {
        WriteObjectSetting(*project, kDockStateKey, dock::DockManager::GetInstance().SaveState());
    }
}

void MainWindow::RestoreProjectDockState(const Document& document)
{
    const domain::Project* project = document.GetProject();
    if (!project) {
        return;
    }
    const QVariant stored = ReadObjectSetting(*project, kDockStateKey, QVariant());
    if (!stored.isValid()) {
        return;
    }
    try {
        RestoreDockStateWithViews(*this, stored.toString());
    } catch (const std::exception& error) {
        HL_LOG(warning) << "MainWindow: project dockState refused: " << error.what();
    }
}

void MainWindow::SaveWindowLayout(QWidget* parent)
{
    bool accepted = false;
    const QString name = QInputDialog::getText(parent, tr("Save Window Layout"), tr("Name:"), QLineEdit::Normal,
                                               tr("New layout"), &accepted);
    if (!accepted || name.isEmpty()) {
        return;
    }
    const QString path = MakeWindowLayoutPath(name);
    if (QFileInfo::exists(path)
        && QMessageBox::warning(parent, QString(), tr("Window layout already exists.\n\nDo you want to replace it?"),
                                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        return;
    }
    WriteWindowLayout(path, dock::DockManager::GetInstance().SaveState());
    UpdateWindowLayoutMenu(parent);
}

void MainWindow::UpdateWindowLayoutMenu(QWidget* parent)
{
    QMenu* menu = nullptr;
    const QFileInfoList files = ListWindowLayoutFiles();
    if (!files.isEmpty()) {
        menu = new QMenu(parent);
        int number = 1;
        for (const QFileInfo& file : files) {
            QAction* entry = menu->addAction(file.completeBaseName());
            if (number <= 9) {
                entry->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+%1").arg(number)));
                entry->setShortcutContext(Qt::ApplicationShortcut);
                // The menu is not shown while its shortcuts are wanted.
                addAction(entry);
            }
            ++number;
            const QString path = file.absoluteFilePath();
            connect(entry, &QAction::triggered, this, [this, path] { ApplyWindowLayout(path); });
        }
    }
    QAction* apply = ActionManager::GetInstance().GetAction(QStringLiteral("ApplyWindowLayout"));
    if (!apply) {
        delete menu;
        return;
    }
    delete apply->menu();
    apply->setMenu(menu);
    ActionManager::GetInstance().SetActionEnabled(apply, menu != nullptr);
}

void MainWindow::ApplyWindowLayout(const QString& path)
{
    // Read first: a file that cannot be read leaves the views open.
    const QString text = ReadWindowLayout(path);
    if (m_viewManager) {
        SetActiveView(nullptr);
        m_viewManager->CloseAllViews();
    }
    RestoreDockStateWithViews(*this, text);
}

} // namespace hl::gui
