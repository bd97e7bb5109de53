#include "importexport/OstrelCenterline.h"

#include "utils/Logging.h"

#include "ieObjects/IEAlignment.h"
#include "ieUtils/IEUtils.h"

#include <algorithm>
#include <cmath>

namespace hl::importexport {

namespace {

// A centerline never takes more samples than this, whatever interval the
// document gives.
constexpr double MaxCenterlineSamples = 1'000'000.0;

} // namespace

void AddOstrelCenterlineSamples(
    jov::ie::DexAlignment& alignment, int lengthUnit, domain::Location::Centerline& centerline)
{
    const double start = alignment.GetStartStation();
    const double length = alignment.GetLength();
    const double end = start + length;
    if (!std::isfinite(start) || !std::isfinite(end)) {
        const jov_text::CJovStringUtf8 name(alignment.GetName());
        HL_LOG(warning) << "Exchange import: alignment \"" << name.GetString()
                        << "\" has no finite station range and adds no centerline";
        return;
    }
    double step = 1.0;
    if (double interval = 0.0; alignment.GetStationInterval(interval) && interval > 0.0 && std::isfinite(interval)) {
        step = interval;
    }
    step = std::max(step, std::abs(length) / MaxCenterlineSamples);
    const auto convert = [lengthUnit](double meters) { return jov::ie::ConvertLengthFromMeters(meters, lengthUnit); };
    for (double s = start;; s += step) {
        const bool last = s >= end;
        s = std::min(s, end);
        double x = 0.0;
        double y = 0.0;
        if (alignment.GetPointAtStation(s, x, y)) {
            centerline[convert(s)] = geometry::Point(convert(y), convert(x));
        }
        if (last) {
            break;
        }
    }
}

} // namespace hl::importexport
