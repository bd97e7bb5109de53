#include "vr2/QueryText.h"

#include "json/HaulTicketJson.h"
#include "json/JsonBase64Text.h"
#include "json/SiteJson.h"
#include "json/SiteServiceJson.h"

namespace jov::cloud::vr2 {
namespace {

// Query values are small; one 64 KiB block holds any of them.
constexpr std::size_t QueryTextBlockSize = 65536;

template <typename Record>
bool WriteRecordQueryText(const Record& record, std::u16string& out)
{
    rapidjson::MemoryPoolAllocator<> allocator(QueryTextBlockSize);
    json::Document document(&allocator);
    document.SetObject();
    if (!record.Write(document, document)) {
        return false;
    }
    return json::ToBase64Text(document, out);
}

} // namespace

bool WriteQueryText(const ViewCursorJson& record, std::u16string& out)
{
    return WriteRecordQueryText(record, out);
}

bool WriteQueryText(const HaulCursorJson& record, std::u16string& out)
{
    return WriteRecordQueryText(record, out);
}

bool WriteQueryText(const SiteJson& record, std::u16string& out)
{
    return WriteRecordQueryText(record, out);
}

} // namespace jov::cloud::vr2
