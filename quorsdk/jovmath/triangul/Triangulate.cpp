/*
 * Runs one triangulation from a switch string and an input record to an output record. The input
 * is checked first, then one mesh object is taken through a fixed sequence: points, Delaunay
 * triangulation, segments and hull if asked for, holes and regions, output. The checks report
 * failure by throwing, and Triangulate turns the exceptions it catches into a return code. The
 * output record is handed to the mesh only in the last step, so a failure before that leaves it as
 * it was.
 */
#include "triangul/Triangulate.h"
#include "triangul/TriangulMessages.h"

#include "triangul/TriangulMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace jov_math {

namespace {

[[noreturn]] void FailInput(const char* message)
{
    // Going through "%s" prints a percent sign in the message as it stands.
    TriangulPrint("%s", message);
    throw TErrorOfTriangul{TriangulErrorInput};
}

// Refuses a list of x, y pairs with a coordinate outside the predicates' range.
void CheckCoordinates(const double* xy, std::int32_t count, int stride)
{
    // A null list passes whatever its count; Triangulate later counts such holes or regions as
    // none.
    if (!xy)
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        // The index is widened before the product, which could exceed 32 bits. With stride 4 only
        // the first two numbers of each group are checked.
        const double x = xy[static_cast<std::size_t>(i) * stride];
        const double y = xy[static_cast<std::size_t>(i) * stride + 1];
        // NaN fails the comparisons in IsTriangulCoordinate, so it is refused here too.
        if (!IsTriangulCoordinate(x) || !IsTriangulCoordinate(y)) {
            TriangulPrint("Error:  Coordinates (%.12g, %.12g) out of range: x and y must be finite and\n"
                        "  at most %g in magnitude.\n",
                        x, y, kTriangulCoordinateMax);
            throw TErrorOfTriangul{TriangulErrorInput};
        }
    }
}

// Refuses points that spread over so little that the predicates' products
// underflow.
void CheckSpread(const double* xy, std::int32_t count)
{
    // Needs at least one point, and coordinates that CheckCoordinates has passed: a NaN could slip
    // through std::min and std::max unnoticed.
    double xMin = xy[0], xMax = xy[0], yMin = xy[1], yMax = xy[1];
    for (std::int32_t i = 1; i < count; ++i) {
        xMin = std::min(xMin, xy[2 * i]);
        xMax = std::max(xMax, xy[2 * i]);
        yMin = std::min(yMin, xy[2 * i + 1]);
        yMax = std::max(yMax, xy[2 * i + 1]);
    }
    const double spread = std::max(xMax - xMin, yMax - yMin);
    if (!IsTriangulSpread(spread)) {
        TriangulPrint("Error:  The input vertices spread over %g only; a spread from %g on is needed.\n", spread,
                    kTriangulSpreadMin);
        throw TErrorOfTriangul{TriangulErrorInput};
    }
}


} // namespace

std::int32_t Triangulate(const char16_t* switches, TTriangulIO* in, TTriangulIO* out, TTriangulIO* /*voronoiOut*/,
                         ITriangulProgress* progress)
{
    try {
        const TTriangulSwitches sw = ParseTriangulSwitches(switches);
        if (!in || !out)
            FailInput("Error:  Input must have at least three input vertices.\n");
        if (sw.unsupported) {
            TriangulPrint("Error:  switch %s is not supported.\n", sw.unsupported);
            throw TErrorOfTriangul{TriangulErrorInput};
        }
        TTriangulMesh mesh(sw, progress);
        if (sw.badAreaNumber)
            FailInput("Error:  Maximum area must be greater than zero.\n");
        if (in->pointCount < 3 || !in->points)
            FailInput("Error:  Input must have at least three input vertices.\n");
        CheckCoordinates(in->points, in->pointCount, 2);
        CheckSpread(in->points, in->pointCount);
        if (sw.poly) {
            CheckCoordinates(in->holes, in->holeCount, 2);
            CheckCoordinates(in->regions, in->regionCount, 4);
        }

        // Scales the progress total of each stage: 1 for plain points, 2 with c alone, 2.1 with p.
        const double weight = (sw.qualityRefine ? 1.0 : 0.0) + (sw.useSegments && !sw.refine ? 2.0 : 1.0)
                              + (sw.poly && !sw.refine ? 0.1 : 0.0);
        const int n = in->pointCount;
        // About log2 of n, rounded up: 1000 points give 9.97 + 0.99, cut to 10, so the total below
        // is 1000 * 9 = 9000 times weight.
        const int levels = static_cast<int>(std::log(static_cast<double>(n)) * 1.4426950408889634 + 0.99);
        mesh.SetStageTotal(static_cast<std::int32_t>(n * (levels - 1)) * weight);

        mesh.TransferPoints(*in);
        mesh.BuildDelaunay();

        if (sw.useSegments && !sw.refine) {
            // With p, 100 segments make a total of 100 * 2.1 * 10 = 2100.
            mesh.SetStageTotal((in->segments ? in->segmentCount : 0) * weight * 10.0);
            if (sw.poly)
                mesh.InsertSegments(*in);
            if (sw.convex)
                mesh.EncloseConvexHull();
        }
        // Points on one line, or all in one place, pass the checks above but span no triangle,
        // hence the test of the count before carving.
        if (sw.poly && mesh.GetTriangleCount() > 0 && !sw.refine) {
            const int holes = in->holes ? in->holeCount : 0;
            const int regions = in->regions ? in->regionCount : 0;
            mesh.SetStageTotal((2.0 * holes + 2.0 * regions) * weight * 10.0);
            mesh.Carve(in->holes, holes, in->regions, regions);
        }
        mesh.WriteOutput(*out, *in);
        return TriangulOk;
    } catch (const TErrorOfTriangul& error) {
        // Exceptions other than this type and std::bad_alloc go on to the caller.
        return error.code;
    } catch (const std::bad_alloc&) {
        TriangulPrint("Error:  Out of memory.\n");
        return TriangulErrorOutOfMemory;
    }
}

} // namespace jov_math
