#include "ieObjects/IEFieldReport.h"

#include <stdexcept>

namespace jov::ie {

DexImageInfo::~DexImageInfo() = default;

DexFieldReport::DexFieldReport(bool nez) : m_station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind), m_nez(nez)
{
}

DexFieldReport::~DexFieldReport() = default;

const DexImageInfo* DexFieldReport::GetImage(int index) const
{
    if (index < 0)
        throw std::out_of_range("DexFieldReport::GetImage: negative index");
    return index < GetImageCount() ? &m_images[std::size_t(index)] : nullptr;
}

} // namespace jov::ie
