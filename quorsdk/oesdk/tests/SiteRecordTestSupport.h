#pragma once
// Records as JSON text in the site record tests, and a small file record
// whose folders the path walks through.

#include "JsonTestSupport.h"

#include "vr2/IVeyra2Sites.h"
#include "vr2/VrRdmBase.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace oesdk_test {

// Writes the record; `written` tells whether ToJson answered true.
inline std::string RecordToJsonText(jov::cloud::vr2::VrRdmBase& record, jov::cloud::vr2::IVeyra2Sites* site = nullptr,
                                    bool* written = nullptr)
{
    jov::cloud::json::Document document;
    jov::cloud::json::Value out(rapidjson::kObjectType);
    const bool ok = record.ToJson(out, document, site);
    if (written)
        *written = ok;
    return jov::cloud::json::ToJsonText(out);
}

inline bool RecordFromJsonText(jov::cloud::vr2::VrRdmBase& record, std::string_view text,
                               jov::cloud::vr2::IVeyra2Sites* site = nullptr)
{
    const auto document = ParseJsonOrFail(text);
    return record.FromJson(document, site);
}

// The keys of a choice's options, in order.
inline std::vector<std::u16string> OptionKeysOf(const jov::cloud::vr2::jov_option_string& choice)
{
    std::vector<std::u16string> keys;
    for (const jov::cloud::vr2::OptionPair& option : choice.options)
        keys.push_back(option.first);
    return keys;
}

// A named record of any data type; a file record when it has a parent folder.
class NamedTestRecord : public jov::cloud::vr2::VrRdmBase
{
public:
    NamedTestRecord(std::u16string type, std::u16string recordId, std::u16string recordName, std::u16string parent = {})
        : VrRdmBase(std::move(recordId)), m_type(std::move(type)), m_name(std::move(recordName)),
          m_parent(std::move(parent))
    {
    }

    bool IsFile() const override { return !m_parent.empty(); }
    std::u16string GetParentId() const override { return m_parent; }
    std::u16string GetParentDataType() const override { return m_parent.empty() ? u"" : u"fs::folder"; }
    bool IsFolder() const override { return m_type == u"fs::folder"; }
    std::u16string GetDataType(bool) const override { return m_type; }
    std::u16string GetDisplayTypeName() const override { return u"Test"; }
    std::string GetViewName() const override { return "v_test"; }
    std::u16string GetName() const override { return m_name; }
    void SetName(const std::u16string& newName) override { m_name = newName; }
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override
    {
        return boost::make_shared<NamedTestRecord>(copy ? *this : NamedTestRecord(m_type, u"", u""));
    }
    std::int64_t GetProperties(jov::cloud::vr2::jov_properties& list, jov::cloud::vr2::IVeyra2Sites*) override
    {
        list.items.clear();
        return 0;
    }

private:
    std::u16string m_type;
    std::u16string m_name;
    std::u16string m_parent;
};

inline boost::shared_ptr<NamedTestRecord> MakeTestRecord(std::u16string type, std::u16string id, std::u16string name,
                                                          std::u16string parent = {})
{
    return boost::make_shared<NamedTestRecord>(std::move(type), std::move(id), std::move(name), std::move(parent));
}

} // namespace oesdk_test
