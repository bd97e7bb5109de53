/*
 * Builds a QPageLayout from stored print settings, with a default for each value that is passed
 * along with its key.
 */
#include "gui/graphics/PageLayout.h"

#include "presentation/PrintSettings.h"

#include <QLocale>
#include <QPageSize>
#include <QSize>

namespace hl::gui {

QPageLayout MakePageLayout(const hl::presentation::PrintSettings& settings)
{
    const QPageSize size(QSize(settings.GetProperty<std::int32_t>("layoutPageSizeWidth", 595),
                               settings.GetProperty<std::int32_t>("layoutPageSizeHeight", 842)),
                         QString(), QPageSize::FuzzyMatch);
    const auto orientation =
        static_cast<QPageLayout::Orientation>(settings.GetProperty<std::int32_t>("layoutPageOrientation", 0));
    const QMarginsF margins(settings.GetProperty<double>("layoutPageMarginsLeft", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsTop", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsRight", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsBottom", 36.0));
    // The stored numbers are points, so the layout is built in points and only then switched to
    // the locale's unit, which converts them: a margin of 36 points becomes 0.5 inch or 12.7 mm.
    // Built in millimetres at once, it would be read as 36 mm.
    QPageLayout layout(size, orientation, margins, QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    layout.setUnits(QLocale().measurementSystem() == QLocale::MetricSystem ? QPageLayout::Millimeter
                                                                             : QPageLayout::Inch);
    return layout;
}

} // namespace hl::gui
