/*
 * Writes a history node and its descendants as indented text that does not depend on the iteration
 * order of id sets, objects or fields. Each of these is sorted as text before it is written, while
 * children keep the order in which the node lists them, each level one space deeper.
 */
#include "SnapshotDescription.h"

#include "serialization/Snapshot.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace hl::serialization::test {

namespace {

std::string Label(const boost::uuids::uuid& id)
{
    // Last bytes 1 and 2 give 1 * 256 + 2 = 258.
    return std::to_string(id.data[14] * 256 + id.data[15]);
}

std::string Labels(const Snapshot::IdSet& ids)
{
    std::vector<std::string> labels;
    for (const auto& id : ids) {
        labels.push_back(Label(id));
    }
    // Sorted as text, so "10" comes before "9"; a repeatable order is all that is needed.
    std::sort(labels.begin(), labels.end());
    std::string text;
    for (const auto& label : labels) {
        text += label + ",";
    }
    return text;
}

} // namespace

void DescribeSnapshotTree(std::ostream& out, const Snapshot& node, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth), ' ');
    out << indent << "node '" << node.GetName() << "' created " << Labels(node.GetCreated()) << " changed "
        << Labels(node.GetChanged()) << " destroyed " << Labels(node.GetDestroyed()) << "\n";
    std::map<std::string, const SnapshotObject*> objects;
    for (const auto& [id, object] : node.GetObjects()) {
        // Objects of one node need distinct labels, since a repeated one would replace the earlier
        // entry.
        objects[Label(id)] = &object;
    }
    for (const auto& [label, object] : objects) {
        out << indent << " object " << label << " modified " << object->GetModificationTime() << "\n";
        std::map<std::string, std::string> fields;
        for (const auto& [fieldId, field] : *object) {
            std::string bytes = std::to_string(field.GetType()) + ":" + std::to_string(field.GetSize()) + ":";
            // A container field can have a size but no data, so the pointer is tested before any
            // byte is read.
            for (std::uint64_t i = 0; field.GetData() != nullptr && i < field.GetSize(); ++i) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", field.GetData()[i]);
                bytes += hex;
            }
            fields[fieldId] = bytes;
        }
        for (const auto& [fieldId, bytes] : fields) {
            out << indent << "  " << fieldId << "=" << bytes << "\n";
        }
    }
    for (const Snapshot* child : node.GetChildren()) {
        DescribeSnapshotTree(out, *child, depth + 1);
    }
}

} // namespace hl::serialization::test
