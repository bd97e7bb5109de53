/*
 * Turns a list of spans into a horizontal axis from scene coordinate 0 upwards and answers lookups
 * between stations and coordinates in both directions. Update builds the spans and hands them to
 * SetSpans, which fills the per-location caches (intervals, labels, colours, directions, breaks)
 * that the lookups and the painting read. Paint clips the spans to the view, passes their parts to
 * PaintBand and records the pixel columns that DrawSceneBackground later tints and labels, so the
 * background shows the state of the last Paint. The caches are keyed by plain location pointers
 * that own nothing.
 */
#include "gui/graphics/LocationAxis.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PixelLine.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include "domain/Project.h"
#include "domain/UsageBreak.h"
#include "presentation/Filter.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QPainter>

#include <boost/icl/interval_map.hpp>

#include <algorithm>
#include <set>
#include <cmath>
#include <limits>
#include <utility>

namespace hl::gui {

namespace {

using StationInterval = boost::icl::interval<double>;

// Invisibility is what marks a location as the root here; a null pointer does not count as root.
bool IsRootLocation(const domain::Location* location)
{
    return location && location->IsInvisible();
}

} // namespace

// The factor 1 + (i % 3)² runs through 2, 5, 1 while the integer division i / 3 raises the power
// of ten, giving 2, 5, 10, 20, 50 and so on. For 500 pixels over 1000 stations the scale is 0.5: a
// step of 200 makes exactly 100 pixels, which is not enough, so the result is 500.
double FindStationTickStep(double bandPixels, double stations)
{
    const double scale = std::abs(bandPixels / stations);
    // A band without width (or without stations, or with an undefined
    // scale) never makes a step long enough: there is nothing to tick.
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return 0.0;
    }
    for (int i = 1;; ++i) {
        const double step = std::pow(10.0, i / 3) * (1 + (i % 3) * (i % 3));
        // For a very small scale the power overflows to infinity before the step gets long enough;
        // this check ends the otherwise unbounded loop.
        if (!std::isfinite(step)) {
            return 0.0;
        }
        if (step * scale > 100.0) {
            return std::round(step);
        }
    }
}

// Holds the lookup from a location to its scene intervals and, for each interval, the station
// pairs shown there. Neighbouring intervals stay apart in the map while their station pairs
// differ, whereas the covered set joins them: 0 to 0.5 showing stations 0 to 100 and 0.5 to 1
// showing 100 to 300 are two entries in the map but one covered range.
struct LocationAxis::StationIntervals {
    using Intervals = boost::icl::interval_map<double, std::set<StationPair>>;
    std::unordered_map<const domain::Location*, Intervals> map;
    // The scene ranges each location covers, joined: made with the map, as
    // every task item asks for them.
    std::unordered_map<const domain::Location*, boost::icl::interval_set<double>> covered;
};

LocationAxis::LocationAxis(GraphicalView* view)
    : Axis(view)
    , m_intervals(std::make_unique<StationIntervals>())
{
}

// Defaulted here rather than in the header because the unique_ptr needs the complete
// StationIntervals type to delete it.
LocationAxis::~LocationAxis() = default;

void LocationAxis::Update()
{
    // Reading and resetting the flag in one step makes it hold for a single call; the next Update
    // builds the spans again.
    if (std::exchange(m_keepSpans, false)) {
        return;
    }
    domain::Project* project = GetProject();
    // Counted before the check for a project, so that losing the project also shows up as a new
    // version with empty spans.
    ++m_spansVersion;
    m_spans.clear();
    m_intervals->map.clear();
    m_intervals->covered.clear();
    m_labels.clear();
    m_colors.clear();
    m_directions.clear();
    m_breaks.clear();
    if (!project) {
        return;
    }
    domain::Object* active = GetView()->GetActiveLocation();
    if (!active) {
        active = project->GetRootObject(domain::Location::ClassId());
    }
    // An invisible active location stands for the whole project, so the locations are laid out in
    // collation order. If the project reports no others, the layout comes from the active location
    // itself, as it does for a visible one.
    if (active && active->IsInvisible() && !project->GetLocations(false).empty()) {
        std::vector<domain::Location*> all = project->GetLocations(true);
        const Collator collator;
        std::sort(all.begin(), all.end(),
            [&collator](const domain::Location* a, const domain::Location* b) { return collator.Compare(a, b) < 0; });
        m_spans = presentation::MakeSpans(std::vector<const domain::Location*>(all.begin(), all.end()));
    } else {
        m_spans = presentation::MakeSpans(active);
    }
    SetSpans(std::move(m_spans));
}

// Replaces the spans and rebuilds what is derived from them. Labels, colours, directions and
// breaks are copied at this point, so a later change to a location or to the filter shows only
// after the spans are set again. Columns are left alone, as Paint makes them.
void LocationAxis::SetSpans(presentation::LocationSpans spans)
{
    ++m_spansVersion;
    m_spans = std::move(spans);
    m_intervals->map.clear();
    m_intervals->covered.clear();
    m_labels.clear();
    m_colors.clear();
    m_directions.clear();
    m_breaks.clear();
    const presentation::Filter* filter = GetView()->GetActiveFilter();
    double s = 0.0;
    for (const presentation::LocationSpan& span : m_spans) {
        for (const auto& [location, start, end] : span.parts) {
            // Half-open intervals keep a border coordinate from belonging to two neighbouring
            // spans. Where intervals of one location overlap, the interval map unites their sets
            // of station pairs instead of replacing one by the other.
            m_intervals->map[location].add(
                std::make_pair(StationInterval::right_open(s, s + span.size), std::set<StationPair> {{start, end}}));
            m_labels[location] = MakeObjectLabel(*location, *GetView());
            m_colors[location] = GetObjectColor(*location, 1.0, false);
            m_directions[location] = location->haulDirection();
            // A location can occur in several spans, but its breaks are collected just once.
            // Without an active filter the entry is still made and stays empty.
            if (m_breaks.count(location) == 0) {
                std::vector<StationPair>& breaks = m_breaks[location];
                if (filter) {
                    for (const domain::UsageBreak* usageBreak : filter->GetUsageBreaks(*location)) {
                        breaks.emplace_back(usageBreak->startStation(), usageBreak->endStation());
                    }
                    std::sort(breaks.begin(), breaks.end());
                }
            }
        }
        s += span.size;
    }
    // Runs after all spans are added, since the interval map may split or join its entries while
    // it is being filled.
    for (const auto& [location, intervals] : m_intervals->map) {
        boost::icl::interval_set<double>& covered = m_intervals->covered[location];
        for (const auto& entry : intervals) {
            covered.add(entry.first);
        }
    }
}

std::vector<std::pair<const domain::Location*, double>> LocationAxis::GetStationsAt(double coordinate) const
{
    std::vector<std::pair<const domain::Location*, double>> result;
    double s = 0.0;
    for (const presentation::LocationSpan& span : m_spans) {
        if (s <= coordinate && coordinate < s + span.size) {
            for (const auto& [location, start, end] : span.parts) {
                result.emplace_back(location, start + (coordinate - s) / span.size * (end - start));
            }
            return result;
        }
        s += span.size;
    }
    return result;
}

// Finds the first interval of the location whose station pair holds the station and interpolates
// in it. The side decides who owns a border station: with pieces 0 to 100 and 100 to 300, station
// 100 gives the upper end of the first piece for the end side and the lower end of the second for
// the start side. Those are different places when the pieces are not neighbours on the axis. The
// interval argument is written only when a match is found.
std::optional<double> LocationAxis::MapStationToScene(const domain::Location& location, double station, bool endSide,
    std::pair<double, double>* interval, bool clamp) const
{
    const auto found = m_intervals->map.find(&location);
    if (found == m_intervals->map.end()) {
        return std::nullopt;
    }
    if (clamp) {
        if (const auto range = GetStationRange(location)) {
            station = std::clamp(station, range->first, range->second);
        }
    }
    for (const auto& [axisInterval, pairs] : found->second) {
        if (pairs.empty()) {
            continue;
        }
        // Where several pairs share an interval, the set's order makes the one with the lowest
        // start decide.
        const auto [start, end] = *pairs.begin();
        const bool matches = endSide
            ? station > start && (station <= end || utils::AreEqual(station, end, 1e-9, 1e-9))
            : (station >= start || utils::AreEqual(station, start, 1e-9, 1e-9)) && station < end;
        if (!matches) {
            continue;
        }
        const double lower = axisInterval.lower();
        const double upper = axisInterval.upper();
        if (interval) {
            *interval = {lower, upper};
        }
        // The comparison above lets a station lie a rounding error outside its pair, which would
        // put the result just below 0 or above 1; the clamp takes that back.
        return std::clamp(lower + (station - start) / (end - start) * (upper - lower), 0.0, 1.0);
    }
    return std::nullopt;
}

// Gives the scene ranges between two stations, leaving out gaps where other locations lie. With
// covered ranges 0 to 0.2 and 0.6 to 1, stations mapping to 0.1 and 0.7 give (0.1, 0.2) and (0.6,
// 0.7). The result is empty if the two stations are practically equal or if either one maps
// nowhere; the range is not shortened to fit the location.
std::vector<std::pair<double, double>> LocationAxis::MapStationRangeToScene(
    const domain::Location& location, double a, double b) const
{
    std::vector<std::pair<double, double>> result;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (hi < lo || utils::AreEqual(hi, lo, 1e-9, 1e-9)) {
        return result;
    }
    // The lower station is taken as a start and the upper one as an end, so a range that stops at
    // a border between two pieces does not reach into the next piece.
    const std::optional<double> x0 = MapStationToScene(location, lo, false);
    const std::optional<double> x1 = MapStationToScene(location, hi, true);
    if (!x0 || !x1 || utils::AreEqual(*x0, *x1, 1e-9, 1e-9)) {
        return result;
    }
    const auto found = m_intervals->covered.find(&location);
    if (found == m_intervals->covered.end()) {
        return result;
    }
    // The covered ranges are disjoint and apart, so their cuts with the
    // range are too: each is a range of the result.
    const auto range = StationInterval::right_open(*x0, *x1);
    for (const auto& part : found->second) {
        const auto cut = part & range;
        if (!boost::icl::is_empty(cut)) {
            result.emplace_back(cut.lower(), cut.upper());
        }
    }
    // A descending range keeps its direction: both the order of the parts and the ends of each are
    // turned round, so the example above becomes (0.7, 0.6) and (0.2, 0.1).
    if (a > b) {
        std::reverse(result.begin(), result.end());
        for (auto& part : result) {
            std::swap(part.first, part.second);
        }
    }
    return result;
}

// Looks for a location present at both coordinates and returns its station at each. A single
// location at the first coordinate is taken directly; several need the chooser, and without one,
// or when it returns null, the result is empty. Callers tell success by the location being set.
LocationAxis::CommonLocation LocationAxis::FindCommonLocation(
    double coordinate1, double coordinate2, const Chooser& chooser) const
{
    CommonLocation result;
    const auto first = GetStationsAt(coordinate1);
    const auto second = GetStationsAt(coordinate2);
    if (first.empty() || second.empty()) {
        return result;
    }
    const domain::Location* chosen = nullptr;
    const domain::Location* matched = nullptr;
    double station1 = 0.0;
    if (first.size() == 1) {
        matched = first.front().first;
        chosen = matched;
        station1 = first.front().second;
        // The newly created location is what the caller gets, but it has no place on the axis yet.
        // The root is therefore kept in matched, to be compared with the locations at the second
        // coordinate.
        if (IsRootLocation(chosen)) {
            chosen = serialization::Create<domain::Location>(
                static_cast<domain::Object*>(const_cast<domain::Location*>(matched)));
        }
    } else {
        if (!chooser) {
            return result;
        }
        std::unordered_set<const domain::Location*> candidates;
        for (const auto& entry : first) {
            candidates.insert(entry.first);
        }
        chosen = chooser(candidates);
        if (!chosen) {
            return result;
        }
        matched = chosen;
        for (const auto& entry : first) {
            if (entry.first == chosen) {
                station1 = entry.second;
                break;
            }
        }
    }
    for (const auto& [location, station] : second) {
        // The root at the second coordinate is accepted for whatever location was found at the
        // first.
        if (IsRootLocation(location) || location == matched) {
            result.station2 = station;
            result.station1 = station1;
            result.location = chosen;
            return result;
        }
    }
    return result;
}

// Gives the lowest start and highest end over all pieces of the location, so stations in a gap
// between two pieces lie within the range although they have no place on the axis. It is nullopt
// for a location that is not shown.
std::optional<std::pair<double, double>> LocationAxis::GetStationRange(const domain::Location& location) const
{
    const auto found = m_intervals->map.find(&location);
    if (found == m_intervals->map.end()) {
        return std::nullopt;
    }
    std::optional<std::pair<double, double>> range;
    for (const auto& [axisInterval, pairs] : found->second) {
        for (const auto& [start, end] : pairs) {
            if (!range) {
                range = std::make_pair(start, end);
            } else {
                range->first = std::min(range->first, start);
                range->second = std::max(range->second, end);
            }
        }
    }
    return range;
}

// Measures the scale on the location's first interval alone: 200 stations over a width of 0.5 make
// 400 stations per unit. Pieces further along may have another scale. A result of 0 means that no
// scale is known.
double LocationAxis::GetStationsPerUnit(const domain::Location& location) const
{
    const auto found = m_intervals->map.find(&location);
    if (found == m_intervals->map.end() || found->second.empty()) {
        return 0.0;
    }
    const auto& [axisInterval, pairs] = *found->second.begin();
    if (pairs.empty()) {
        return 0.0;
    }
    const auto [start, end] = *pairs.begin();
    return (end - start) / (axisInterval.upper() - axisInterval.lower());
}

bool LocationAxis::HasLocation(const domain::Location& location) const
{
    return m_intervals->map.count(&location) != 0;
}

// One station takes up 1 / perUnit of the scene, for example 0.0025 at 400 stations per unit. The
// largest such width over the locations wins, and scales close to 0 are passed over to keep the
// division meaningful.
double LocationAxis::GetMinimumSize() const
{
    double size = 0.0;
    for (const auto& entry : m_intervals->map) {
        const double perUnit = GetStationsPerUnit(*entry.first);
        if (perUnit > 0.0 && !utils::AreEqual(perUnit, 0.0)) {
            size = std::max(size, 1.0 / perUnit);
        }
    }
    return size;
}

void LocationAxis::Paint(QPainter& painter, const QRect& rect)
{
    HL_ASSERT(IsHorizontal());
    HL_ASSERT(!IsReversed());
    if (!rect.isValid()) {
        return;
    }
    painter.save();
    m_columns.clear();
    const double c = GetViewStart();
    const double d = GetViewEnd();
    const double w = rect.width();
    if (!(d > c)) {
        painter.restore();
        return;
    }
    double e = 0.0;
    for (const presentation::LocationSpan& span : m_spans) {
        const double f = e + span.size;
        // A span that merely touches the edge of the view within rounding counts as outside, which
        // avoids bands and columns of no width.
        const bool outside = f < c || utils::AreEqual(f, c, 1e-9, 1e-9) || e > d || utils::AreEqual(e, d, 1e-9, 1e-9);
        if (!outside && !span.parts.empty()) {
            const double g = std::max(c, e);
            const double l = std::min(d, f);
            const double x0 = w * (g - c) / (d - c);
            const double x1 = w * (l - c) / (d - c);
            // The parts of a span are stacked and share the height equally; one pixel is held back
            // so that the outline of the lowest band still fits.
            const double m = (rect.height() - 1.0) / static_cast<double>(span.parts.size());
            Column column;
            column.left = qRound(x0);
            column.right = qRound(x1);
            for (std::size_t i = 0; i < span.parts.size(); ++i) {
                const auto& [location, start, end] = span.parts[i];
                const QRectF band(QPointF(x0, i * m), QPointF(x1, (i + 1) * m));
                QColor color = m_colors.count(location) ? m_colors.at(location) : QColor(Qt::gray);
                // Kept before the alpha is lowered: the band is painted translucent, while the
                // column needs the plain colour for the background tint.
                const QColor full = color;
                color.setAlpha(100);
                const double s0 = start + (end - start) * (g - e) / (f - e);
                const double s1 = start + (end - start) * (l - e) / (f - e);
                PaintBand(painter, band, *location, s0, s1, color);
                column.locations.emplace_back(m_labels.count(location) ? m_labels.at(location) : QString(), full);
            }
            m_columns.push_back(std::move(column));
        }
        e = f;
    }
    painter.restore();
}

// Draws one band from back to front: box, direction arrow, breaks, then ticks and labels. The
// stations s0 and s1 belong to the visible left and right edges, so everything placed by station
// is interpolated between these two.
void LocationAxis::PaintBand(QPainter& painter, const QRectF& band, const domain::Location& location, double s0,
    double s1, const QColor& color) const
{
    painter.save();
    painter.setBrush(color);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(band);
    // Keeps arrows, break boxes, ticks and labels from spilling into neighbouring bands; the outer
    // restore brings the former clip back.
    painter.setClipRect(band, Qt::ReplaceClip);
    const double left = band.left();
    const double right = band.right();
    const double top = band.top();
    const double h = band.height();
    const auto direction = m_directions.count(&location) ? m_directions.at(&location)
                                                         : domain::Location::Direction::TWO_WAY;
    if (direction != domain::Location::Direction::TWO_WAY) {
        const double xa = left + 0.05 * (right - left);
        const double xb = left + 0.95 * (right - left);
        const double y1 = top + 0.33 * h;
        const double y2 = top + 0.67 * h;
        const double yt = top + 0.1 * h;
        const double yb = top + 0.9 * h;
        // The head is twice as long as the shaft is thick, so its length follows the band's height
        // and not its width.
        const double xh = xb - 2.0 * (y2 - y1);
        const QPolygonF arrow({{xa, y1}, {xh, y1}, {xh, yt}, {xb, (y1 + y2) / 2.0}, {xh, yb}, {xh, y2}, {xa, y2}});
        painter.save();
        // The arrow is built pointing right; moving the centre to the origin, flipping x and
        // moving back mirrors it in place.
        if (direction == domain::Location::Direction::HIGH_TO_LOW) {
            const double center = band.center().x();
            painter.translate(center, 0.0);
            painter.scale(-1.0, 1.0);
            painter.translate(-center, 0.0);
        }
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(arrow, Qt::OddEvenFill);
        painter.restore();
    }
    const auto breaks = m_breaks.find(&location);
    // Equal stations at both edges would make the interpolation below divide by zero.
    if (breaks != m_breaks.end() && s1 != s0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0, 220));
        for (const auto& [u, v] : breaks->second) {
            if (!(u <= s1 && v >= s0)) {
                continue;
            }
            double xl = left + (std::max(u, s0) - s0) / (s1 - s0) * (right - left);
            double xr = left + (std::min(v, s1) - s0) / (s1 - s0) * (right - left);
            // A break without length would be invisible, so it is widened by 5 pixels to each side
            // within the band: one at x 100 is drawn from 95 to 105.
            if (xl == xr) {
                xl = std::max(left, xl - 5.0);
                xr = std::min(right, xr + 5.0);
            }
            painter.drawRect(QRectF(xl, top + 0.15 * h, xr - xl, 0.7 * h));
        }
    }
    const double step = FindStationTickStep(right - left, s1 - s0);
    if (step > 0.0 && s1 > s0) {
        painter.setPen(QPen(Qt::black));
        const double ascent = painter.fontMetrics().ascent();
        const auto toX = [&](double station) { return qRound(left + (station - s0) / (s1 - s0) * (right - left)); };
        // A label that would run into the one before it is left out.
        int labelEnd = std::numeric_limits<int>::min();
        const auto ticks = [&](double tickStep, double fromFraction, bool labelled) {
            // Starts at the last multiple at or before the left edge; the clip hides what lies
            // outside. Multiplying a counter instead of adding up the step keeps rounding errors
            // from growing along the band.
            for (double k = std::floor(s0 / tickStep); k * tickStep < s1; k += 1.0) {
                const double station = k * tickStep;
                const int x = toX(station);
                DrawPixelLine(painter, x, static_cast<int>(std::floor(top + fromFraction * h)), x,
                    static_cast<int>(std::floor(top + h)));
                if (labelled && x + 3 > labelEnd) {
                    const QString label = QString::number(static_cast<long long>(std::llround(station)));
                    painter.drawText(QPointF(x + 3, std::floor(top + ascent)), label);
                    labelEnd = x + 3 + painter.fontMetrics().horizontalAdvance(label) + 3;
                }
            }
        };
        // For a step of 500 this draws short ticks every 50 stations, half-height ones every 250,
        // and full-height labelled ones every 500. The coarser ticks come later and cover the
        // finer ones at the same place.
        ticks(step * 0.1, 0.75, false);
        ticks(step * 0.5, 0.5, false);
        ticks(step, 0.0, true);
    }
    painter.restore();
}

// Tints the scene below the axis in two passes, so that no column's fill or border line covers the
// text of another.
void LocationAxis::DrawSceneBackground(QPainter& painter, const QRect& rect)
{
    painter.save();
    for (const Column& column : m_columns) {
        const int n = static_cast<int>(column.locations.size());
        if (n == 0) {
            continue;
        }
        int red = 0;
        int green = 0;
        int blue = 0;
        for (const auto& entry : column.locations) {
            // Dividing before adding truncates each share, so the sum can fall slightly short of
            // the true mean but cannot pass 255, the limit QColor accepts.
            red += entry.second.red() / n;
            green += entry.second.green() / n;
            blue += entry.second.blue() / n;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(red, green, blue, 20));
        painter.drawRect(QRect(QPoint(column.left, rect.top()), QPoint(column.right, rect.bottom())));
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        DrawPixelLine(painter, column.left, rect.top(), column.left, rect.bottom());
    }
    painter.setPen(Qt::black);
    for (const Column& column : m_columns) {
        QString text;
        for (const auto& entry : column.locations) {
            text += entry.first + QLatin1Char('\n');
        }
        // The oversized rectangle leaves the text unconstrained, so the bounds give the width of
        // its longest line.
        const QRect bounds = painter.fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        if (bounds.width() > column.right - column.left) {
            painter.save();
            // Names too wide for the column are turned to read upwards. Starting one text width
            // below the top makes the rotated text end at the top edge.
            painter.translate(column.left, rect.top() + bounds.width());
            painter.rotate(-90.0);
            painter.drawText(QRect(0, 0, bounds.width(), bounds.height()), Qt::AlignLeft | Qt::AlignTop, text);
            painter.restore();
        } else {
            painter.drawText(QRect(QPoint(column.left, rect.top()), QPoint(column.right, rect.bottom())),
                Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    painter.restore();
}

// The invisible root gets no dialog, so a double click does nothing while all locations are shown.
void LocationAxis::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    domain::Object* active = GetView()->GetActiveLocation();
    if (!active || active->IsInvisible()) {
        return;
    }
    try {
        RunObjectDialog(*active, this);
    } catch (const utils::UserCancelledException&) {
        // Cancelled: the dialog rolled its own transaction back.
    }
}

// Adds a line for each location under the coordinate. The pre style keeps runs of spaces in names
// from collapsing in the rich text.
QString LocationAxis::MakeToolTip(double coordinate) const
{
    QStringList lines;
    const domain::Project* project = GetProject();
    const QString unit = project ? QString::fromStdString(project->lengthUnit()) : QString();
    for (const auto& [location, station] : GetStationsAt(coordinate)) {
        lines.append(QStringLiteral("<b>%1</b>: %2 %3")
                         .arg(QString::fromStdString(location->GetName()), ToString(station, QLocale()), unit));
    }
    return QStringLiteral("<p style = 'white-space: pre'>") + lines.join(QStringLiteral("<br/>"))
        + QStringLiteral("</p>");
}

} // namespace hl::gui
