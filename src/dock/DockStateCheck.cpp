/*
 * Walks a layout text once with a stream reader and throws at the first fault it meets. Each start
 * tag is pushed on a path of open elements and each end tag pops it, so the length of the path is
 * the depth of the current element. Flags and a set carry the rules that span elements: at most
 * one central area, exactly one central frame in its splitter tree, and no frame id used twice.
 * Elements with other names pass and only count towards the depth.
 */
#include "dock/DockStateCheck.h"

#include "utils/Exception.h"

#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

namespace hl::dock {

namespace {

class DockStateChecker {
public:
    DockStateChecker(const QString& text, bool hasCentralDropArea)
        : m_xml(text)
        , m_hasCentralDropArea(hasCentralDropArea)
    {
    }

    void Run()
    {
        bool rootSeen = false;
        // atEnd() also turns true on a parse error, so malformed text ends the loop and is
        // reported by the hasError() test after it.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (!rootSeen) {
                    rootSeen = true;
                    if (m_xml.name() != QLatin1String("DockState")) {
                        Fail(QStringLiteral("the root element is \"%1\", not \"DockState\"").arg(m_xml.name()));
                    }
                }
                OnStart();
            } else if (token == QXmlStreamReader::EndElement) {
                OnEnd();
            }
        }
        if (m_xml.hasError()) {
            Fail(QStringLiteral("the text is not well-formed XML (%1)").arg(m_xml.errorString()));
        }
        if (!rootSeen) {
            Fail(QStringLiteral("the text has no \"DockState\" element"));
        }
    }

private:
    [[noreturn]] void Fail(const QString& fault) const
    {
        HL_THROW_MESSAGE(QStringLiteral("Dock layout refused at line %1: %2").arg(m_xml.lineNumber()).arg(fault).toStdString());
    }

    // A missing attribute gives an empty value, which toInt() turns into 0: a splitter without an
    // orientation is refused, while a frame without documentMode counts as not in document mode.
    QStringRef Attribute(const char* name) const { return m_xml.attributes().value(QLatin1String(name)); }

    // Whether the element just started lies directly inside an element `name`.
    bool Inside(const char* name) const { return m_path.size() >= 2 && m_path[m_path.size() - 2] == QLatin1String(name); }

    void OnStart()
    {
        const QString name = m_xml.name().toString();
        m_path.push_back(name);
        if (m_path.size() > DockStateCheck::MaxDepth) {
            Fail(QStringLiteral("the elements are nested deeper than %1 levels").arg(DockStateCheck::MaxDepth));
        }
        // The root has depth 1, so only its direct child counts as the central area; the same name
        // deeper down is passed over.
        if (name == QLatin1String("CentralDropArea") && m_path.size() == 2) {
            if (!m_hasCentralDropArea) {
                Fail(QStringLiteral("\"CentralDropArea\" given but there is no central drop area"));
            }
            if (m_centralSeen) {
                Fail(QStringLiteral("a second \"CentralDropArea\""));
            }
            m_centralSeen = true;
            m_inCentral = true;
            m_centralHasArea = false;
        } else if (name == QLatin1String("DropArea") && m_inCentral && m_path.size() == 3) {
            // Depth 3 is the path DockState, CentralDropArea, DropArea. The count restarts because
            // each such tree must hold its own central frame.
            m_centralHasArea = true;
            m_inCentralTree = true;
            m_centralFrames = 0;
        } else if (name == QLatin1String("Splitter")) {
            const int orientation = Attribute("orientation").toInt();
            if (orientation != Qt::Horizontal && orientation != Qt::Vertical) {
                Fail(QStringLiteral("\"Splitter\" orientation \"%1\" is neither 1 nor 2").arg(Attribute("orientation")));
            }
        } else if (name == QLatin1String("Frame")) {
            CheckFrame();
        }
    }

    void CheckFrame()
    {
        const QString id = Attribute("id").toString();
        // Several frames may lack an id, but a given id must be unique in the whole text, across
        // the central area and the floating windows.
        if (!id.isEmpty()) {
            if (m_frameIds.contains(id)) {
                Fail(QStringLiteral("two frames have the id \"%1\"").arg(id));
            }
            m_frameIds.insert(id);
        }
        const bool documentMode = Attribute("documentMode").toInt() != 0;
        const bool central = id == QLatin1String("centralFrame");
        // Refuses a mismatch both ways: "centralFrame" with documentMode 0, and another or empty
        // id with a non-zero value.
        if (documentMode != central) {
            Fail(QStringLiteral("frame \"%1\" has documentMode %2; only the frame \"centralFrame\" is in document mode")
                     .arg(id)
                     .arg(documentMode ? 1 : 0));
        }
        if (central) {
            // The direct parent has to be a splitter: DropArea, Splitter, Frame passes, but
            // DropArea, Frame does not.
            if (!m_inCentralTree || !Inside("Splitter")) {
                Fail(QStringLiteral("the frame \"centralFrame\" lies outside the central splitter tree"));
            }
            ++m_centralFrames;
        }
    }

    void OnEnd()
    {
        // The element is popped first, so the depths tested here are one less than in OnStart: 2
        // matches 3 there, and 1 matches 2.
        const QString name = m_path.takeLast();
        if (name == QLatin1String("DropArea") && m_inCentralTree && m_path.size() == 2) {
            m_inCentralTree = false;
            if (m_centralFrames != 1) {
                Fail(QStringLiteral("the central splitter tree holds %1 frames \"centralFrame\", not one").arg(m_centralFrames));
            }
        } else if (name == QLatin1String("CentralDropArea") && m_inCentral && m_path.size() == 1) {
            m_inCentral = false;
            if (!m_centralHasArea) {
                Fail(QStringLiteral("\"CentralDropArea\" holds no \"DropArea\""));
            }
        }
    }

    QXmlStreamReader m_xml;
    bool m_hasCentralDropArea;
    QStringList m_path;
    QSet<QString> m_frameIds;
    bool m_centralSeen = false;
    bool m_inCentral = false;
    bool m_centralHasArea = false;
    bool m_inCentralTree = false;
    int m_centralFrames = 0;
};

} // namespace

void DockStateCheck::Check(const QString& text, bool hasCentralDropArea)
{
    DockStateChecker checker(text, hasCentralDropArea);
    checker.Run();
}

} // namespace hl::dock
