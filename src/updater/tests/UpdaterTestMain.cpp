#include <gtest/gtest.h>

#include <QApplication>

// The dialog tests show real windows, headless, and run the network layer:
// they need one application object for the whole run.
namespace {

QtMessageHandler updaterTestsDefaultHandler = nullptr;

// The offscreen platform warns about every window operation it cannot carry out.
void UpdaterTestsMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
        updaterTestsDefaultHandler(type, context, message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    updaterTestsDefaultHandler = qInstallMessageHandler(UpdaterTestsMessageHandler);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
