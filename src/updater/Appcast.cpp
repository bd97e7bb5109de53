#include "updater/Appcast.h"

#include <QXmlStreamReader>

namespace hl::updater {

const QString Appcast::Namespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

namespace {

bool IsAppcastElement(const QXmlStreamReader& reader, QLatin1String name)
{
    return reader.name() == name && reader.namespaceUri() == Appcast::Namespace;
}

// The text of the current element; a child element is a fault that stops
// the reading.
QString ReadAppcastText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

} // namespace

Appcast::Appcast(const QByteArray& feed)
{
    QXmlStreamReader reader(feed);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("rss")) {
            ReadRss(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
}

void Appcast::ReadRss(QXmlStreamReader& reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("channel")) {
            ReadChannel(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
}

void Appcast::ReadChannel(QXmlStreamReader& reader)
{
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == QLatin1String("title")) {
            m_title = ReadAppcastText(reader);
        } else if (name == QLatin1String("link")) {
            m_link = ReadAppcastText(reader);
        } else if (name == QLatin1String("description")) {
            m_description = ReadAppcastText(reader);
        } else if (name == QLatin1String("item")) {
            AppcastItem item = ReadItem(reader);
            if (!reader.hasError()) {
                m_items.push_back(std::move(item));
            }
        } else {
            reader.skipCurrentElement();
        }
    }
}

AppcastItem Appcast::ReadItem(QXmlStreamReader& reader)
{
    AppcastItem item;
    while (reader.readNextStartElement()) {
        if (IsAppcastElement(reader, QLatin1String("version"))) {
            item.version = ReadAppcastText(reader);
        } else if (IsAppcastElement(reader, QLatin1String("shortVersionString"))) {
            item.shortVersionString = ReadAppcastText(reader);
        } else if (reader.name() == QLatin1String("enclosure")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            item.url = attributes.value(QLatin1String("url")).toString();
            item.installerArguments = attributes.value(Namespace, QLatin1String("installerArguments")).toString();
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    return item;
}

} // namespace hl::updater
