#pragma once

// A folder or a file of a site's file store: a file has the uuid of its
// stored contents and their size, a folder has no uuid.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::cloud::vr2 {

class VrFileBase : public VrRdmBase
{
public:
    VrFileBase() = default;

    bool IsFile() const override;
    std::u16string GetParentId() const override;
    std::u16string GetParentDataType() const override;
    std::u16string GetChildDataType() const override;
    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    std::string GetDomain() const override;
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    // A folder writes neither "uuid" nor "size", an empty parent no "parent".
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    // A file's name with its size in kilobytes; a folder's name.
    std::u16string GetLabel() const override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;
    bool IsFolder() const override;
    virtual std::u16string GetUuid() const;
    virtual std::int64_t GetSize() const;

    std::u16string name;
    std::u16string parent;
    std::u16string uuid;
    std::int64_t size = 0;
};

// "<name> (<size / 1024> KB)" with one decimal in the number format of the
// process locale; the size counts as unsigned.
std::u16string FileSizeLabel(std::u16string_view name, std::int64_t size);
// The read-only "Size" entry of a file's property list, in bytes.
jov_property FileSizeProperty(std::int64_t size);

} // namespace jov::cloud::vr2
