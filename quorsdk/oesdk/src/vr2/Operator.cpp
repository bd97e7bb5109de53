#include "vr2/Operator.h"

#include "json/SiteObjectJson.h"
#include "vr2/PropertyReading.h"

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

std::u16string Operator::GetChildDataType() const { return u"op::file"; }
std::u16string Operator::GetDataType(bool) const { return u"vr::operator"; }
std::u16string Operator::GetDisplayTypeName() const { return u"Operator"; }
std::string Operator::GetViewName() const { return "v_vr_operator_by_name"; }
std::u16string Operator::GetName() const { return firstName + u"\n" + lastName; }
void Operator::SetName(const std::u16string&) {}
std::u16string Operator::GetDisplayName() const { return firstName + u" " + lastName; }

boost::shared_ptr<VrRdmBase> Operator::Clone(bool copy) const
{
    return copy ? boost::make_shared<Operator>(*this) : boost::make_shared<Operator>();
}

bool Operator::FromJson(const json::Value& value, IVeyra2Sites*)
{
    OperatorJson wire;
    wire.Read(value);
    firstName = wire.firstName.value_or(u"");
    lastName = wire.lastName.value_or(u"");
    code = wire.code.value_or(u"");
    return ReadEnvelope(wire.header);
}

bool Operator::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    OperatorJson wire;
    wire.firstName = firstName;
    wire.lastName = lastName;
    wire.code = code;
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::int64_t Operator::GetProperties(jov_properties& list, IVeyra2Sites*)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"First Name", boost::any(firstName)));
    list.items.push_back(NamedProperty(u"Last Name", boost::any(lastName)));
    list.items.push_back(NamedProperty(u"Code", boost::any(code)));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string Operator::SetProperties(const jov_properties& list)
{
    firstName = ListValue<std::u16string>(list, 0);
    lastName = ListValue<std::u16string>(list, 1);
    code = ListValue<std::u16string>(list, 2);
    if (firstName.empty())
        return RequiredValueText(u"First Name");
    if (lastName.empty())
        return RequiredValueText(u"Last Name");
    return {};
}

} // namespace jov::cloud::vr2
