#include "ieObjects/IETSRawData.h"

namespace jov::ie {

IDexRawDataInterface::~IDexRawDataInterface() = default;

} // namespace jov::ie
