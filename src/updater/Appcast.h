#pragma once

// The update feed of a release channel: an RSS document whose items carry
// their version data in the appcast namespace. The release on offer is the
// last item.

#include "updater/AppcastItem.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QXmlStreamReader;

namespace hl::updater {

class Appcast {
public:
    // The namespace of "version", "shortVersionString" and "installerArguments".
    static const QString Namespace;

    // Reads the whole feed and never fails: a document that is not well
    // formed keeps what was read before the fault (an item cut short by it
    // is left out), and a feed without items has none.
    explicit Appcast(const QByteArray& feed);

    const QString& GetTitle() const { return m_title; }
    const QString& GetLink() const { return m_link; }
    const QString& GetDescription() const { return m_description; }
    // In document order.
    const std::vector<AppcastItem>& GetItems() const { return m_items; }

private:
    void ReadRss(QXmlStreamReader& reader);
    void ReadChannel(QXmlStreamReader& reader);
    AppcastItem ReadItem(QXmlStreamReader& reader);

    QString m_title;
    QString m_link;
    QString m_description;
    std::vector<AppcastItem> m_items;
};

} // namespace hl::updater
