#include "ieObjects/IEInterfaces.h"

namespace jov::ie {

IDexIdInterface::~IDexIdInterface() = default;
IDexNameInterface::~IDexNameInterface() = default;
IDexStateInterface::~IDexStateInterface() = default;
IDexTimeInterface::~IDexTimeInterface() = default;
IDexObsSessionDataInterface::~IDexObsSessionDataInterface() = default;
IDexEquipment::~IDexEquipment() = default;

} // namespace jov::ie
