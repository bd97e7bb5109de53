#include "ShellTestApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>

namespace hl::gui::test {

void EnsureShellTestApplication()
{
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static const bool ready = [] {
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
        // The application is never destroyed, so nothing else waits for the
        // background jobs (renders, saves, their network threads) before
        // static destruction begins under them.
        std::atexit([] { QThreadPool::globalInstance()->waitForDone(30000); });
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        // Autosave copies and the local socket of a window under test never
        // meet the user's own: the data and runtime folders are the test's.
        const QString data = store.path() + QStringLiteral("/data");
        const QString runtime = store.path() + QStringLiteral("/runtime");
        QDir().mkpath(data);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        return true;
    }();
    (void)ready;
}

namespace {

std::unique_ptr<QObject>& TestScopeStorage()
{
    static std::unique_ptr<QObject> scope;
    return scope;
}

// Ends the test's scope once the test and its fixture are gone.
class TestScopeEnder : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { TestScopeStorage().reset(); }
};

} // namespace

QObject* GetTestScope()
{
    EnsureShellTestApplication();
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestScopeEnder);
        return true;
    }();
    (void)listening;
    std::unique_ptr<QObject>& scope = TestScopeStorage();
    if (!scope) {
        scope = std::make_unique<QObject>();
    }
    return scope.get();
}

QString GetTestArtifactsFolder()
{
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("test-artifacts"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace hl::gui::test
