#pragma once

// One section element holding an "id"-only item element per record of a
// list, the shape most sections of an exchange export share.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include <boost/shared_ptr.hpp>

namespace jov::ie::item_list {

inline const void* RecordAddress(const void* record)
{
    return record;
}

template <class T>
const void* RecordAddress(const boost::shared_ptr<T>& record)
{
    return record.get();
}

// `get(i)` gives record i of `count` (raw or shared pointer); null records
// are passed over and take no id; `write` writes a record's content. False
// when the writer failed, leaving what was opened unclosed.
template <class Get, class Write>
bool WriteItemList(OstrelXmlElemWriter& writer, IdGenerator& ids, const char16_t* section, const char16_t* item,
                   int code, int count, Get get, Write write)
{
    try {
        writer.WriteStartTag(jov_text::CJovStringW(section));
        for (int i = 0; i < count; ++i) {
            const auto record = get(i);
            const void* address = RecordAddress(record);
            if (!address) {
                continue;
            }
            writer.WriteStartTag(jov_text::CJovStringW(item), jov_text::CJovStringW(u"id"),
                                 ids.GetId(code, address, false), false, false);
            write(*record);
            writer.WriteEndTag(jov_text::CJovStringW(item));
        }
        writer.WriteEndTag(jov_text::CJovStringW(section));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

} // namespace jov::ie::item_list
