#include <gtest/gtest.h>

#include <QApplication>

// The chart tests paint and hover real views, headless: they need one
// application object for the whole run.
namespace {

QtMessageHandler chartsTestsDefaultHandler = nullptr;

// The offscreen platform warns about every window operation it cannot carry out.
void ChartsTestsMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
        chartsTestsDefaultHandler(type, context, message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    chartsTestsDefaultHandler = qInstallMessageHandler(ChartsTestsMessageHandler);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
