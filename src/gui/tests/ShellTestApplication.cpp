/*
 * Gives gui tests one Qt application object per process, with per-user settings kept in a
 * temporary folder, and a folder for the pictures they write. The setup is the initialiser of a
 * function-local static, so it runs on the first call and later calls return at once.
 */
#include "ShellTestApplication.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace hl::gui::test {

void EnsureShellTestApplication()
{
    // QApplication keeps referring to argc and argv for its whole life, so these are static too.
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static const bool ready = [] {
        // The platform is chosen while QApplication is constructed, so this comes first; a value
        // already set in the environment stays.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (!QCoreApplication::instance()) {
            // Kept to the end of the process and never destroyed: the gui's
            // teardown fails once static destruction has begun.
            union ShellTestApplicationStorage {
                ShellTestApplicationStorage() {}
                ~ShellTestApplicationStorage() {}
                QApplication application;
            };
            static ShellTestApplicationStorage storage;
            std::construct_at(&storage.application, argc, argv);
            QApplication::setQuitOnLastWindowClosed(false);
        }
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane Project"));
        static QTemporaryDir store;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        return true;
    }();
    (void)ready;
}

QString GetTestArtifactsFolder()
{
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("test-artifacts"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace hl::gui::test
