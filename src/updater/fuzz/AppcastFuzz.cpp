// libFuzzer entry for update feeds. The reader never refuses a feed; what it
// reads must be what the feed says: written again as a well-formed feed (by
// QXmlStreamWriter, in the form a release channel publishes) it must read
// into the same record, and reading the same bytes twice must give the same
// record. Anything else (a crash, a hang, an exception, a record that reads
// differently) is a finding. The corpus test of updater_tests calls the same
// entry.

#include "updater/Appcast.h"

#include <QXmlStreamWriter>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

QByteArray WriteFeed(const hl::updater::Appcast& feed)
{
    using hl::updater::Appcast;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeNamespace(Appcast::Namespace, QStringLiteral("sparkle"));
    writer.writeStartElement(QStringLiteral("rss"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    writer.writeStartElement(QStringLiteral("channel"));
    writer.writeTextElement(QStringLiteral("title"), feed.GetTitle());
    writer.writeTextElement(QStringLiteral("link"), feed.GetLink());
    writer.writeTextElement(QStringLiteral("description"), feed.GetDescription());
    for (const hl::updater::AppcastItem& item : feed.GetItems()) {
        writer.writeStartElement(QStringLiteral("item"));
        writer.writeTextElement(Appcast::Namespace, QStringLiteral("version"), item.version);
        writer.writeTextElement(Appcast::Namespace, QStringLiteral("shortVersionString"), item.shortVersionString);
        writer.writeEmptyElement(QStringLiteral("enclosure"));
        writer.writeAttribute(QStringLiteral("url"), item.url);
        writer.writeAttribute(Appcast::Namespace, QStringLiteral("installerArguments"), item.installerArguments);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return bytes;
}

bool SameFeed(const hl::updater::Appcast& a, const hl::updater::Appcast& b)
{
    return a.GetTitle() == b.GetTitle() && a.GetLink() == b.GetLink() && a.GetDescription() == b.GetDescription()
        && a.GetItems() == b.GetItems();
}

// XML 1.0 holds no other characters, so a feed cannot say them.
bool WritableText(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF) {
            return false;
        }
    }
    return true;
}

bool Writable(const hl::updater::Appcast& feed)
{
    bool writable = WritableText(feed.GetTitle()) && WritableText(feed.GetLink()) && WritableText(feed.GetDescription());
    for (const hl::updater::AppcastItem& item : feed.GetItems()) {
        writable = writable && WritableText(item.version) && WritableText(item.url)
            && WritableText(item.installerArguments) && WritableText(item.shortVersionString);
    }
    return writable;
}

} // namespace

int FuzzAppcast(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const hl::updater::Appcast feed(bytes);
    if (!SameFeed(feed, hl::updater::Appcast(bytes))) {
        throw std::logic_error("the same feed read twice differs");
    }
    if (Writable(feed) && !SameFeed(feed, hl::updater::Appcast(WriteFeed(feed)))) {
        throw std::logic_error("a feed written again reads differently: " + WriteFeed(feed).toStdString());
    }
    return 0;
}

#ifdef HL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzAppcast(data, size);
}
#endif
