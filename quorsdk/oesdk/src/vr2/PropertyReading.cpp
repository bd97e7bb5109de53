#include "vr2/PropertyReading.h"

#include "vr2/VrRdmBase.h"

namespace jov::cloud::vr2 {

std::u16string SetNameProperty(VrRdmBase& record, const jov_properties& list)
{
    record.SetName(ListValue<std::u16string>(list, 0));
    return record.GetName().empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
