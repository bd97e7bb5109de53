#pragma once

#include "serialization/OutputArchive.h"

#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_hash.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hl::serialization {

class SnapshotField;
class SnapshotObject;

// Writes a snapshot as the XML text of a project file: one element per
// object (sorted by object id), one element per field (sorted by id), the
// value text of each field between its tags. The archive knows nothing of
// files; the stream is opened, compressed and closed by the caller.
//
// A string whose bytes XML 1.0 cannot carry (control characters, bytes that
// are not UTF-8, U+FFFE and U+FFFF) is written as Base64 with the attribute
// encoding="base64" on its field element; every other string is written as
// text, with the five predefined entities and "&#13;" for a carriage return
// (which the parser would otherwise turn into a line feed).
//
// A null "childIndex" stands for an object numbered by its place among the
// "children" of the object listing it: the file gets that place as an int32,
// so that the number need not be stored again whenever an earlier sibling
// comes or goes.
class XmlOutputArchive : public OutputArchive {
public:
    // The class name under which a class id is registered; the element name
    // of an object is made from it.
    using ClassNameLookup = std::function<std::string(const boost::uuids::uuid& classId)>;

    // Class names come from the object factory.
    XmlOutputArchive(std::ostream& stream, std::string applicationName, std::string applicationVersion);
    XmlOutputArchive(std::ostream& stream, std::string applicationName, std::string applicationVersion,
        ClassNameLookup classNameLookup);

    void WriteHeader(int libraryVersion) override;
    void WriteSnapshot(const Snapshot& snapshot) override;
    void WriteFooter() override;

    virtual void WriteObject(const SnapshotObject& object);
    // Writes the text, after two blanks per nesting level with indent, and
    // raises "write error" when the stream has failed.
    virtual void Write(std::string_view text, bool indent);

    void WriteField(const SnapshotObject& object, const SnapshotField& field);

    // The element name of a field id or class name: "_" before a first
    // character that is not an ASCII letter, cut at the first "[", each ":"
    // as "_". Empty for an empty id.
    static std::string MakeElementName(std::string_view id);

    // The five predefined entities and "&#13;" for a carriage return; every
    // other byte unchanged.
    static std::string Escape(std::string_view text);

    // Whether the text is UTF-8 made only of characters that XML 1.0 allows
    // (tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD,
    // U+10000 to U+10FFFF), so that Escape keeps it intact through a read.
    static bool IsXmlText(std::string_view text);

private:
    const std::string& GetElementName(const boost::uuids::uuid& classId);
    void WriteEscapedAttribute(std::string_view name, std::string_view value);
    void CheckStream();
    // The place of the object among the children of the object listing it
    // in the snapshot written, or -1.
    std::int64_t FindPlace(const boost::uuids::uuid& objectId);

    std::ostream& m_stream;
    std::int32_t m_level = 0;
    // Fields open in WriteField, so that nothing deeper than the reader takes is written.
    std::size_t m_fieldDepth = 0;
    std::string m_applicationName;
    std::string m_applicationVersion;
    ClassNameLookup m_classNameLookup;
    // Element names by class id, so that each class is looked up once.
    std::unordered_map<boost::uuids::uuid, std::string, boost::hash<boost::uuids::uuid>> m_elementNames;
    std::string m_line;
    // The snapshot WriteSnapshot writes, and the places of the listed
    // objects, found with the first one asked for.
    const Snapshot* m_snapshot = nullptr;
    std::unordered_map<boost::uuids::uuid, std::int64_t, boost::hash<boost::uuids::uuid>> m_places;
    bool m_placesFound = false;
};

} // namespace hl::serialization
