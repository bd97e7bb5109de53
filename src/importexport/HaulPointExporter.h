#pragma once

// Writes every planned haul of a project as a coloured three-dimensional arc
// of points into an ".xyz" text file for point-cloud viewers: one point per
// line, "X Y Z R G B", 100 lines per haul from its source to its
// destination, the height of the arc half the plan distance of its ends.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::domain {
class Haul;
class Object;
class Project;
} // namespace hl::domain

namespace hl::importexport {

class HaulPointExporter {
public:
    // Red, green and blue bytes.
    using Rgb = std::array<std::uint8_t, 3>;
    // Distance along the chord and height above it.
    using ArcPoint = std::pair<double, double>;

    explicit HaulPointExporter(const domain::Project& project);

    // Creates or truncates the file (UTF-8 name) and writes the hauls of the
    // project's located tasks; a file that cannot be created or written
    // fails with EXPORT_ERROR.
    void ExportHaulPoints(const std::string& utf8Path);
    // Writes the 100 lines of one haul; nothing when an end has no
    // coordinates or both ends coincide in plan.
    void ExportHaul(const domain::Haul& haul);

    // A task's visible material's colour, else the object's own "color",
    // else white.
    static Rgb GetHaulPointColor(const domain::Object& object);
    // count points of the parabola of that height over a chord of that
    // length, equally spaced along the arc; empty for a zero length.
    static std::vector<ArcPoint> MakeHaulArc(double length, double height, int count);

private:
    // The colour of a haul end, worked out once per task: a task with many
    // hauls among its children is slow to tell its material.
    const Rgb& GetEndColor(const domain::Object& task);

    const domain::Project& m_project;
    std::unordered_map<const domain::Object*, Rgb> m_endColors;
    std::ofstream m_stream;
    std::string m_line;
};

} // namespace hl::importexport
