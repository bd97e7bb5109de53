#pragma once

// Test support for the XML writer: a logger that keeps what it is given,
// and documents written into a temporary folder or a zip entry.

#include "TempFolder.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "jovxml/XmlWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jov::test {

class RecordingWriterLogger : public XmlWriter::IErrorLogger {
public:
    void LogError(bool isWarning, const jov_text::CJovStringW& message) override
    {
        messages.emplace_back(isWarning, Utf8(message));
    }
    std::vector<std::pair<bool, std::string>> messages;
};

using WriteBody = std::function<void(XmlWriter&)>;

// Writes a document with root element "root" around the body into a file
// and returns its bytes.
inline std::string WriteDocument(const TempFolder& folder, const WriteBody& body,
                                 std::shared_ptr<RecordingWriterLogger> logger = {})
{
    const jov_text::CJovStringW path = folder.Wide("doc.xml");
    {
        XmlWriter writer(path, jov_text::CJovStringW(u"root"), logger);
        if (!writer.Open()) {
            return "open failed";
        }
        writer.WriteStartTag(jov_text::CJovStringW(u"root"));
        body(writer);
        writer.Close();
        EXPECT_EQ(writer.GetDepth(), 0) << "an element left the depth changed";
    }
    return ReadAll(folder.Path() / "doc.xml");
}

// The same document as the entry "doc.xml" of a zip archive; the result
// of the writer's Close.
inline bool WriteZipDocument(const TempFolder& folder, const WriteBody& body)
{
    bool closed = true;
    const jov_text::CJovStringW path = folder.Wide("doc.zip");
    CZipArchive archive;
    archive.Open(path.GetString(), 0);
    archive.OpenNewFile("doc.xml");
    {
        XmlWriter writer(path, jov_text::CJovStringW(u"root"), {});
        writer.OpenInZip(&archive);
        writer.WriteStartTag(jov_text::CJovStringW(u"root"));
        body(writer);
        closed = writer.Close();
        EXPECT_EQ(writer.GetDepth(), 0) << "an element left the depth changed";
    }
    archive.Close();
    return closed;
}

inline std::string ReadZipEntry(const TempFolder& folder)
{
    const jov_text::CJovStringW path = folder.Wide("doc.zip");
    CUnZipArchive archive;
    std::string content;
    if (!archive.Open(path.GetString()) || !archive.ReadEntries(false) || !archive.OpenEntry(0)) {
        return "open failed";
    }
    char block[4096];
    int read = 0;
    while ((read = archive.ReadCurrentEntry(block, sizeof block)) > 0) {
        content.append(block, std::size_t(read));
    }
    archive.Close();
    return content;
}

// The lines between the root start and end tags.
inline std::string Body(const std::string& document)
{
    const std::string start = "<root>\r\n";
    const std::string end = "</root>\r\n";
    const auto from = document.find(start);
    const auto to = document.rfind(end);
    if (from == std::string::npos || to == std::string::npos || to < from + start.size()) {
        return "malformed: " + document;
    }
    return document.substr(from + start.size(), to - from - start.size());
}

} // namespace jov::test
