#include "triangul/Triangulate.h"

#include "triangul/TriangulMesh.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace jov_math {

namespace {

[[noreturn]] void FailInput(const char* message)
{
    std::printf("%s", message);
    throw TErrorOfTriangul{TriangulErrorInput};
}

} // namespace

std::int32_t Triangulate(const char16_t* switches, TTriangulIO* in, TTriangulIO* out, TTriangulIO* /*voronoiOut*/,
                         ITriangulProgress* progress)
{
    try {
        const TTriangulSwitches sw = ParseTriangulSwitches(switches);
        if (!in || !out)
            FailInput("Error:  Input must have at least three input vertices.\n");
        TTriangulMesh mesh(sw, progress);
        if (sw.badAreaNumber)
            FailInput("Error:  Maximum area must be greater than zero.\n");
        if (in->pointCount < 3 || !in->points)
            FailInput("Error:  Input must have at least three input vertices.\n");

        const double weight = (sw.qualityRefine ? 1.0 : 0.0) + (sw.useSegments && !sw.refine ? 2.0 : 1.0)
                              + (sw.poly && !sw.refine ? 0.1 : 0.0);
        const int n = in->pointCount;
        const int levels = static_cast<int>(std::log(static_cast<double>(n)) * 1.4426950408889634 + 0.99);
        mesh.SetStageTotal(static_cast<std::int32_t>(n * (levels - 1)) * weight);

        mesh.TransferPoints(*in);
        mesh.BuildDelaunay();

        if (sw.useSegments && !sw.refine) {
            mesh.SetStageTotal((in->segments ? in->segmentCount : 0) * weight * 10.0);
            if (sw.poly)
                mesh.InsertSegments(*in);
            if (sw.convex)
                mesh.EncloseConvexHull();
        }
        if (sw.poly && mesh.GetTriangleCount() > 0 && !sw.refine) {
            const int holes = in->holes ? in->holeCount : 0;
            const int regions = in->regions ? in->regionCount : 0;
            mesh.SetStageTotal((2.0 * holes + 2.0 * regions) * weight * 10.0);
            mesh.Carve(in->holes, holes, in->regions, regions);
        }
        mesh.WriteOutput(*out, *in);
        return TriangulOk;
    } catch (const TErrorOfTriangul& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        std::printf("Error:  Out of memory.\n");
        return TriangulErrorOutOfMemory;
    }
}

} // namespace jov_math
