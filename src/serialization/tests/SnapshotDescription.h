#pragma once

// A history node and its subtree as text, for tests that compare two
// histories: the marks, and every stored object with its times and the
// bytes of its fields, in a fixed order. Objects are labelled by the last
// two bytes of their ids.

#include <ostream>

namespace hl::serialization {
class Snapshot;
}

namespace hl::serialization::test {

void DescribeSnapshotTree(std::ostream& out, const Snapshot& node, int depth);

} // namespace hl::serialization::test
