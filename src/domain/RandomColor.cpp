/*
 * Packs three random bytes into one colour value, blue lowest, and gives such a colour to objects
 * that lack one.
 */
#include "domain/RandomColor.h"

#include "serialization/StateObject.h"
#include "utils/Random.h"

#include <cstdint>

namespace hl::domain {

namespace {

std::uint32_t RandomByte()
{
    // Random may return 1 through rounding; that byte stays within 255.
    const auto byte = static_cast<std::uint32_t>(utils::Random() * 256.0);
    return byte > 255 ? 255 : byte;
}

} // namespace

serialization::Color MakeRandomColor()
{
    // Separate statements fix the order of the draws, which operands of one expression would leave
    // open.
    const std::uint32_t blue = RandomByte();
    const std::uint32_t green = RandomByte();
    const std::uint32_t red = RandomByte();
    return serialization::Color(blue | (green << 8) | (red << 16));
}

void EnsureColor(serialization::StateObject& object)
{
    if (object.GetProperty("color") == nullptr) {
        object.SetProperty("color", MakeRandomColor());
    }
}

} // namespace hl::domain
