#include "ieObjects/IEHoleDictionary.h"

namespace jov::ie {

DexHoleDictionary::~DexHoleDictionary() = default;

} // namespace jov::ie
