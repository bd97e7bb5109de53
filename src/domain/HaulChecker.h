#pragma once

// Whether material may be hauled from a source task to a destination task
// and, when not, why; also the route distance between the two. The router
// and the closure numbering are built on the first check and reused for the
// checker's life, so a checker does not see later edits of the project:
// build one per dialog, table fill or analysis run.

#include "domain/HaulProblem.h"

#include <memory>
#include <optional>
#include <vector>

namespace hl::domain {

class ExternalHaulChecker;
class Haul;
class Material;
class Project;
class Router;
class Task;

class HaulChecker {
public:
    struct Result {
        HaulProblem problem = HaulProblem::OK;
        // Set whenever a route exists, also when it breaks a limit.
        std::optional<double> distance;
    };

    explicit HaulChecker(const Project& project);
    ~HaulChecker();
    HaulChecker(const HaulChecker&) = delete;
    HaulChecker& operator=(const HaulChecker&) = delete;

    // The first problem of a haul between the tasks' centres of mass, with the
    // route distance; haul exceptions are not asked.
    Result Check(const Task& source, const Task& destination, const Material* material = nullptr);
    // Every problem found, in the order of the checks; a code may come twice.
    // Without a distance, checking distances gives NO_ROUTE. Timing problems
    // never come from here.
    std::vector<HaulProblem> GetProblems(const Task& source, const Task& destination, const Material* material,
        bool checkExceptions, const std::optional<double>& distance, bool checkDistance);
    // The problems of an existing haul, its limits compared with its stored distance.
    std::vector<HaulProblem> GetProblems(const Haul& haul);
    // The same as numbers, as the project analysis takes them.
    std::vector<int> GetProblemCodes(const Haul& haul);

    // Builds the router (without usage breaks) and the closure numbering of
    // the project's task tree when they are missing.
    void EnsureRouter();

private:
    // Builds the closure numbering of the project's task tree when it is missing.
    void EnsureClosures();

    const Project& m_project;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<ExternalHaulChecker> m_externalHaulChecker;
};

} // namespace hl::domain
