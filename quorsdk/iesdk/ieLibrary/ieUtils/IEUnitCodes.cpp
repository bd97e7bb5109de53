#include "ieUtils/IEUnitCodes.h"

#include <iterator>

namespace jov::ie {
namespace {

template <std::size_t N>
const char16_t* WordAt(const char16_t* const (&words)[N], int code)
{
    return code >= 0 && std::size_t(code) < N ? words[code] : nullptr;
}

constexpr const char16_t* kLinearWords[] = {
    u"meters",      u"us_feet",     u"int_feet",   u"us_feet_inches", u"int_feet_inches",    u"us_chains",
    u"int_chains",  u"mile",        u"int_inches", u"us_inches",      u"millimeters",        u"centimeters",
    u"kilometers",  u"microinches", u"mils",       u"int_yards",      u"us_yards",           u"angstroms",
    u"nanometers",  u"microns",     u"decimeters", u"decameters",     u"hectometers",        u"gigameters",
    u"astronomical_units", u"light_years", u"parsecs",
};
static_assert(std::size(kLinearWords) == LINEAR_NOT_SET);

// Only the units up to kilometres and the yards have cubic words.
constexpr const char16_t* kVolumeWords[] = {
    u"cubic_meters",     u"cubic_us_feet",         u"cubic_int_feet",   u"cubic_us_feet_inches",
    u"cubic_int_feet_inches", u"cubic_us_chains",  u"cubic_int_chains", u"cubic_mile",
    u"cubic_int_inches", u"cubic_us_inches",       u"cubic_millimeters", u"cubic_centimeters",
    u"cubic_kilometers", nullptr,                  nullptr,             u"cubic_int_yards",
    u"cubic_us_yards",
};

constexpr const char16_t* kAngleWords[] = {u"radians", u"grad_gons", u"mils", u"dec_deg", u"dddmmsss", u"arcsec"};
static_assert(std::size(kAngleWords) == ANGLE_NOT_SET);

constexpr const char16_t* kScaleWords[] = {u"decimal", u"ppm", u"ppb", u"denominator"};
static_assert(std::size(kScaleWords) == SCALE_NOT_SET);

constexpr const char16_t* kTemperatureWords[] = {u"fahrenheit", u"celsius"};

constexpr const char16_t* kPressureWords[] = {u"mmhg", u"hpa", u"inhg", u"mbar"};

} // namespace

const char16_t* LinearUnitWord(int code)
{
    return WordAt(kLinearWords, code);
}

const char16_t* VolumeUnitWord(int code)
{
    return WordAt(kVolumeWords, code);
}

const char16_t* AngleUnitWord(int code)
{
    return WordAt(kAngleWords, code);
}

const char16_t* ScaleUnitWord(int code)
{
    return WordAt(kScaleWords, code);
}

const char16_t* TemperatureUnitWord(int code)
{
    return WordAt(kTemperatureWords, code);
}

const char16_t* PressureUnitWord(int code)
{
    return WordAt(kPressureWords, code);
}

} // namespace jov::ie
