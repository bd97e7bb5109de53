#include "ieObjects/IEGpsRawData.h"

namespace jov::ie {

DexGpsCoordCovMatrix::~DexGpsCoordCovMatrix() = default;
DexGpsDop::~DexGpsDop() = default;
DexGpsTilt::~DexGpsTilt() = default;

} // namespace jov::ie
