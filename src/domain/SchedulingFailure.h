#pragma once

// What a failed scheduling run leaves for the user: the error's text and the
// task it concerns, and the error that names that task.

#include <boost/uuid/uuid.hpp>

#include <stdexcept>
#include <string>

namespace hl::domain {

class Task;

// A failure while one task was placed, for the scheduler to throw where it
// knows the task; the text is the original error's.
class TaskSchedulingError : public std::runtime_error {
public:
    TaskSchedulingError(const std::string& message, const Task& task)
        : std::runtime_error(message)
        , m_task(&task)
    {
    }

    const Task& GetTask() const { return *m_task; }

private:
    const Task* m_task;
};

// The project keeps the object id of the task rather than a pointer: the task
// may be deleted before anyone reads the failure.
struct SchedulingFailure {
    std::string message;
    // Nil when the failure concerns no single task.
    boost::uuids::uuid taskId {};
};

} // namespace hl::domain
