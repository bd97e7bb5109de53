// A stand-in of the separate updater for the update tests. It fetches the
// feed named by --appcast-url, records its arguments and the feed in the
// file named by HL_FAKE_UPDATER_RECORD, and exits with the code the feed
// asks for ("exit=<code>"); 3 when the feed cannot be fetched.

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const int feedIndex = arguments.indexOf(QStringLiteral("--appcast-url")) + 1;
    const QString feed = feedIndex > 0 && feedIndex < arguments.size() ? arguments[feedIndex] : QString();

    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(feed)));
    QObject::connect(reply, &QNetworkReply::finished, &application, &QCoreApplication::quit);
    application.exec();
    const bool fetched = reply->error() == QNetworkReply::NoError;
    const QByteArray body = fetched ? reply->readAll() : QByteArray();

    QFile record(qEnvironmentVariable("HL_FAKE_UPDATER_RECORD"));
    if (record.open(QIODevice::Append | QIODevice::Text)) {
        record.write(arguments.join(QLatin1Char('\n')).toUtf8());
        record.write("\nfeed: ");
        record.write(fetched ? body.trimmed() : QByteArray("unavailable"));
        record.write("\n---\n");
    }
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("exit=(\\d+)")).match(QString::fromUtf8(body));
    return fetched ? (match.hasMatch() ? match.captured(1).toInt() : 0) : 3;
}
