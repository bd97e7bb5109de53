#pragma once

// Writes hand-built records through an element writer into a temporary file
// and reads back what was written and what was reported.

#include "TempFolder.h"

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IESettings.h"
#include "ieUtils/IEEventCollector.h"

#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jov::ie::test {

// Collects the messages that the export logger posts on this thread.
class OstrelTestLogger {
public:
    OstrelTestLogger()
        : m_connection(DexEventCollector::Instance()->Message.connect(
              [this](int severity, const jov_text::CJovStringW& text) {
                  m_messages.emplace_back(severity, jov::test::Utf8(text));
              }))
    {
    }

    const std::vector<std::pair<int, std::string>>& Messages() const { return m_messages; }
    // The texts alone, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : m_messages)
            texts.push_back(message.second);
        return texts;
    }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::pair<int, std::string>> m_messages;
    boost::signals2::scoped_connection m_connection;
};

// Pins the local time zone for its lifetime and restores the one before:
// times must come out as UTC text whatever the zone.
class OstrelZonePin {
public:
    explicit OstrelZonePin(const char* zone)
    {
        const char* before = std::getenv("TZ");
        m_before = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~OstrelZonePin()
    {
        if (m_before)
            ::setenv("TZ", m_before->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    OstrelZonePin(const OstrelZonePin&) = delete;
    OstrelZonePin& operator=(const OstrelZonePin&) = delete;

private:
    std::optional<std::string> m_before;
};

// One export into a file of a temporary folder.
class OstrelTestDocument {
public:
    // The file name may name a sub-folder, which is made.
    explicit OstrelTestDocument(int documentKind = OstrelXmlWriter::DocumentExchange,
                                OstrelXmlElemWriter::IWriterListener* listener = nullptr,
                                const std::string& fileName = "document.oxl")
        : m_path(m_folder.Path() / fileName)
    {
        std::filesystem::create_directories(m_path.parent_path());
        m_writer = std::make_unique<OstrelXmlElemWriter>(m_folder.Wide(fileName), documentKind, &m_ids, listener);
    }

    OstrelXmlElemWriter& Writer() { return *m_writer; }
    IdGenerator_Exporter& Ids() { return m_ids; }
    const std::filesystem::path& Path() const { return m_path; }
    const jov::test::TempFolder& Folder() const { return m_folder; }

    // Opens the output and writes the root start tag and the units of a job
    // in the given distance unit (27: not given, so metres).
    void OpenWithUnits(int jobDistanceUnits = 27)
    {
        Open();
        if (!m_writer->WriteRootAttributes())
            throw std::runtime_error("root refused");
        DexJobInfo job;
        job.DistanceUnits = jobDistanceUnits;
        const DexSettings settings;
        if (!m_writer->WriteUnits(settings, job))
            throw std::runtime_error("units refused");
    }

    // Compact() from the end of the units on.
    std::string CompactAfterUnits()
    {
        const std::string text = Compact();
        const auto units = text.find("</jov:Units>");
        return units == std::string::npos ? text : text.substr(units + 12);
    }

    // Opens the output; the root start tag is left to the test.
    void Open()
    {
        if (!m_writer->Open())
            throw std::runtime_error("cannot open the test document");
    }

    // Closes the output and gives the whole file.
    std::string Finish()
    {
        if (m_writer) {
            m_writer->Close();
            m_writer.reset();
        }
        return jov::test::ReadAll(m_path);
    }

    // What was written after the declaration, up to the root end tag, with
    // line ends and indentation taken out.
    std::string Compact()
    {
        std::string text = Finish();
        const auto declarationEnd = text.find("?>");
        text = declarationEnd == std::string::npos ? text : text.substr(declarationEnd + 2);
        const auto rootEnd = text.rfind("</");
        text = rootEnd == std::string::npos ? text : text.substr(0, rootEnd);
        std::string compact;
        for (char c : text) {
            if (c != '\r' && c != '\n' && c != '\t')
                compact += c;
        }
        return compact;
    }

private:
    jov::test::TempFolder m_folder;
    std::filesystem::path m_path;
    IdGenerator_Exporter m_ids;
    std::unique_ptr<OstrelXmlElemWriter> m_writer;
};

// What `write` writes after the units (metres) of a new document, compacted,
// with the warnings it gave when they are asked for.
inline std::string WriteOstrelTextAfterUnits(const std::function<void(OstrelXmlElemWriter&)>& write,
                                             std::vector<std::string>* warnings = nullptr)
{
    OstrelTestDocument document;
    document.OpenWithUnits();
    OstrelTestLogger logger;
    write(document.Writer());
    if (warnings != nullptr)
        *warnings = logger.Texts();
    return document.CompactAfterUnits();
}

// Expects what `write` writes after the units of a new document, and the
// warnings it gives; `what` names the case.
inline void ExpectOstrelTextAfterUnits(const std::function<void(OstrelXmlElemWriter&)>& write,
                                       const std::string& expected, const std::vector<std::string>& expectedWarnings,
                                       const std::string& what)
{
    std::vector<std::string> warnings;
    EXPECT_EQ(WriteOstrelTextAfterUnits(write, &warnings), expected) << what;
    EXPECT_EQ(warnings, expectedWarnings) << what;
}

// The messages a case expects: none, or the one warning given.
inline std::vector<std::string> ExpectedOstrelWarnings(const char* warning)
{
    return warning ? std::vector<std::string>{warning} : std::vector<std::string>{};
}

inline jov_text::CJovStringW Wide(const char* text)
{
    return jov_text::CJovStringW(text, jov::text_traits::cpUtf8);
}

} // namespace jov::ie::test
