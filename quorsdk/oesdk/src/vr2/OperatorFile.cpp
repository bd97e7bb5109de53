#include "vr2/OperatorFile.h"

#include "json/SiteObjectJson.h"
#include "vr2/ObjectOptions.h"
#include "vr2/PropertyReading.h"
#include "vr2/VrFileBase.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

bool OperatorFile::IsFile() const { return true; }
std::u16string OperatorFile::GetParentId() const { return operatorId; }
std::u16string OperatorFile::GetParentDataType() const { return u"vr::operator"; }
std::u16string OperatorFile::GetDataType(bool) const { return u"op::file"; }
std::u16string OperatorFile::GetDisplayTypeName() const { return u"Operator File"; }
std::string OperatorFile::GetViewName() const { return "v_op_files_by_operator"; }
std::string OperatorFile::GetDomain() const { return "operator"; }
std::u16string OperatorFile::GetName() const { return name; }
void OperatorFile::SetName(const std::u16string& newName) { name = newName; }
std::u16string OperatorFile::GetLabel() const { return FileSizeLabel(GetDisplayName(), size); }

boost::shared_ptr<VrRdmBase> OperatorFile::Clone(bool copy) const
{
    return copy ? boost::make_shared<OperatorFile>(*this) : boost::make_shared<OperatorFile>();
}

bool OperatorFile::FromJson(const json::Value& value, IVeyra2Sites*)
{
    OperatorFileJson wire;
    wire.Read(value);
    if (!wire.name)
        JOV_THROW_ERROR("operator file without \"name\"");
    name = *wire.name;
    operatorId = wire.operatorId.value_or(u"");
    fileId = wire.veyraFileId.value_or(u"");
    size = wire.size.value_or(0);
    return ReadEnvelope(wire.header);
}

bool OperatorFile::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    OperatorFileJson wire;
    wire.name = name;
    wire.operatorId = operatorId;
    wire.veyraFileId = fileId;
    wire.size = size;
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::int64_t OperatorFile::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    jov_option_string operatorChoice;
    operatorChoice.value = operatorId;
    FillObjectOptions(u"vr::operator", operatorChoice, site, false, false);
    list.items.push_back(NamedProperty(u"Operator", boost::any(std::move(operatorChoice)), KindPlain, true));
    list.items.push_back(FileSizeProperty(size));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string OperatorFile::SetProperties(const jov_properties& list) { return SetNameProperty(*this, list); }

} // namespace jov::cloud::vr2
