/*
 * Gives the raw-data list its out-of-line destructor; the records go with it.
 */
#include "ieObjects/IERawData.h"

namespace jov::ie {

DexRawData::~DexRawData() = default;

} // namespace jov::ie
