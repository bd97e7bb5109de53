/*
 * Builds the capsules for the wanted columns first and passes on their refusal as nothing;
 * otherwise joins their cross-sections into one outline.
 */
#include "charts/RoundStrokeOutline.h"

#include "charts/RoundStrokeCapsules.h"

namespace hl::charts {

std::optional<QPainterPath> MakeRoundStrokeOutline(
    const QPainterPath& path, double width, double step, double left, double right)
{
    const std::optional<RoundStrokeCapsules> capsules = RoundStrokeCapsules::Make(path, width, left, right);
    if (!capsules) {
        return std::nullopt;
    }
    return capsules->MakeOutline(step);
}

} // namespace hl::charts
