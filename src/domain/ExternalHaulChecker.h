#pragma once

// Hauling closures of a task tree: a task whose haul constraint is
// OnlyInternal closes its subtree, so material may move between tasks inside
// it but not across its border. The checker numbers the closures of a tree
// once and then tells whether a haul between two of its tasks would cross a
// border. It does not follow later edits of the tree.

#include <unordered_map>

namespace hl::domain {

class Task;

class ExternalHaulChecker {
public:
    // Numbers the subtree of the task, the task included.
    explicit ExternalHaulChecker(const Task& root);

    // Whether the two tasks lie in different closures; never for one task.
    // A task outside the numbered subtree is an invariant failure.
    bool IsHaulExternalBetween(const Task& a, const Task& b) const;

private:
    // Gives the task the closure number, or a new one when the task opens a
    // closure, and passes it on to the task's children.
    void AddClosures(const Task& task, unsigned closure);

    std::unordered_map<const Task*, unsigned> m_closures;
    unsigned m_counter = 1;
};

} // namespace hl::domain
