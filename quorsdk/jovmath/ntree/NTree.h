/*
 * Halves space on each axis and hangs every index on the leaf whose cell holds its point.
 * NTreeBase carries the state, NTreeImpl the algorithms, and NTree is the concrete class with a
 * default capacity. Insert, FindPoint and Remove share a cursor, made of the current node, its
 * cell, the query point and the path of ancestors, so repeated work on one spot resumes there
 * instead of at the root. Coordinates are read from the owner on demand, so a point must keep its
 * value while its index is stored. Whatever frees the cursor's node or replaces the root has to
 * clear the cursor.
 */
#pragma once

// Point trees over an owner's point list: a quadtree (2-D) or an octree (3-D)
// whose leaves hold indices into the owner's points. They answer exact-match
// questions only; nodes, child arrays and entries come from fixed-size pools.

#include "ntree/PointNTreeGeometry.h"

#include "jovmem/FixedAlloc.h"
#include "jovsys/jov_logging.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace jov_math {

// All data of a point tree. The cells are half-open, [minimum, maximum) on
// every axis; a cell with centre c and step s has the edge 4s.
template <class Owner, class Geometry, int Tag = 0>
class NTreeBase : public Geometry
{
public:
    using Point = typename Geometry::PointType;
    static constexpr int D = Geometry::Dimension;
    static constexpr int ChildCount = Geometry::ChildCount;

    // A capacity below 1 becomes 1: a leaf's count must stay above 0, since 0 marks an internal
    // node, and Split needs at least one entry to work on.
    NTreeBase(const Owner* owner, int capacity)
        : m_capacity(capacity < 1 ? 1 : capacity)
        , m_owner(owner)
    {
    }
    ~NTreeBase() override = default;

    NTreeBase(const NTreeBase&) = delete;
    NTreeBase& operator=(const NTreeBase&) = delete;

protected:
    struct Entry
    {
        std::int32_t index;
        Entry* next;
    };
    struct Node;
    using ChildArray = Node*[ChildCount];
    // count 0: internal node, link is its child array; count > 0: leaf, link
    // is its first entry. A leaf whose entries cannot be told apart by further
    // division carries count = entries + capacity.
    struct Node
    {
        // With capacity 10, eleven equal points are stored as count 21, while ten points that can
        // still be told apart are stored as 10. A count above the capacity therefore identifies a
        // marked leaf.
        std::int32_t count;
        void* link;
    };

    double m_boxMin[3] = {0, 0, 0};
    double m_boxMax[3] = {0, 0, 0};
    double m_rootCentre[3] = {0, 0, 0};
    // The distance from the root centre to the centres of its children, so the root box reaches 2
    // * step to either side. It halves with each level down.
    double m_rootStep = 0;
    // The point of the latest search. Together with m_current it lets Insert and Remove skip the
    // descent when they are asked about the same coordinates again.
    double m_query[3] = {0, 0, 0};
    // Centre and step of the cell of m_current. They must move together with m_current, because
    // the child chosen at each level depends on them.
    double m_cursorCentre[3] = {0, 0, 0};
    double m_cursorStep = 0;
    std::int32_t m_capacity;
    Node* m_root = nullptr;
    Node* m_current = nullptr;
    // The entry matched by the last successful FindPoint. Later searches and Clear drop it, since
    // the entry may go back to its pool.
    Entry* m_found = nullptr;
    // The ancestors of m_current from the root down, without m_current itself. Nodes hold no
    // parent pointer, so Prune relies on this list to climb.
    std::vector<Node*> m_path;
    // Borrowed, not owned. It must stay valid for every call that reads points; Clear and the
    // destructor do not use it.
    const Owner* m_owner;
    jov_mem::FixedAlloc m_childPool{sizeof(ChildArray)};
    jov_mem::FixedAlloc m_entryPool{sizeof(Entry) <= 8 ? 8 : 16};
    jov_mem::FixedAlloc m_nodePool{sizeof(Node) <= 8 ? 8 : 16};
};

template <class Owner, class Geometry>
class NTreeImpl : public NTreeBase<Owner, Geometry, 0>
{
    using Base = NTreeBase<Owner, Geometry, 0>;

public:
    using typename Base::Point;
    using Base::ChildCount;
    using Base::D;

    NTreeImpl(const Owner* owner, int capacity)
        : Base(owner, capacity)
    {
    }
    // Runs before the base members are destroyed, so the pools still exist when the nodes are
    // handed back.
    ~NTreeImpl() override { Clear(); }

    // Walks down from the cursor, splitting full leaves on the way, until it can add the index to
    // a leaf or put a new leaf into an empty child slot. Equal points are accepted and share a
    // leaf. False means the index is out of range or the root cell could not be grown to hold the
    // point.
    bool Insert(int index)
    {
        if (!IsOwnerIndex(index)) {
            jov_logging::DbgChk(__FILE__, __LINE__, "");
            return false;
        }
        double p[3];
        ReadPoint(index, p);
        this->m_found = nullptr;
        // The same coordinates as last time with a live cursor: the search goes on from the
        // current node, without a box test or a reset.
        if (!(this->m_current && QueryEquals(p))) {
            if (!this->m_root) {
                MakeRoot(index, p);
                return true;
            }
            if (!InsideRoot(p) && !Grow(p))
                return false;
            ResetSearch(p);
        }
        for (;;) {
            Node* node = this->m_current;
            // The walk stops at a leaf that has room or that Split leaves as a leaf. After a
            // successful Split the same node is internal, so this pass steps into one of its
            // children, which may itself be full and get split on the next pass.
            if (node->count != 0 && !(node->count >= this->m_capacity && Split()))
                break;
            // Pushed before StepToChild moves the cell, so path, cell and m_current agree again as
            // soon as m_current is set to the child.
            this->m_path.push_back(node);
            Node*& child = Children(node)[StepToChild()];
            if (!child) {
                child = NewLeaf(index);
                this->m_current = child;
                return true;
            }
            this->m_current = child;
        }
        Node* leaf = this->m_current;
        leaf->link = NewEntry(index, static_cast<Entry*>(leaf->link));
        ++leaf->count;
        return true;
    }

    // Answers the index of a stored point with these coordinates, or -1. With several equal points
    // it is the first in the leaf's list, which is usually the one added last. A hit leaves the
    // cursor on the leaf, so a following Remove or Insert at the same coordinates starts there.
    int FindPoint(const Point& point)
    {
        this->m_found = nullptr;
        double p[3];
        ToCoords(point, p);
        if (!this->m_root || !InsideRoot(p))
            return -1;
        ResetSearch(p);
        if (!DescendToLeaf())
            return -1;
        for (Entry* e = static_cast<Entry*>(this->m_current->link); e; e = e->next) {
            double q[3];
            ReadPoint(e->index, q);
            if (SamePoint(q, p)) {
                this->m_found = e;
                return e->index;
            }
        }
        ClearCursor();
        return -1;
    }

    // newIndex -1 removes index; any other value re-keys its entry.
    bool Remove(int index, int newIndex)
    {
        // The index must still be valid in the owner and its point unchanged, because the leaf is
        // found again through the point's coordinates. Removal from the tree therefore comes
        // before removal from the owner.
        if (!this->m_root || index == -1 || !IsOwnerIndex(index)) {
            jov_logging::DbgChk(__FILE__, __LINE__, "");
            return false;
        }
        this->m_found = nullptr;
        double p[3];
        ReadPoint(index, p);
        if (!(this->m_current && QueryEquals(p))) {
            if (!InsideRoot(p))
                return false;
            ResetSearch(p);
        }
        if (!DescendToLeaf())
            return false;
        Node* leaf = this->m_current;
        // Holds the address of the link rather than the entry, so unhooking the head of the list
        // and unhooking a later entry are the same assignment.
        Entry** link = reinterpret_cast<Entry**>(&leaf->link);
        while (*link && (*link)->index != index)
            link = &(*link)->next;
        Entry* entry = *link;
        if (!entry)
            return false;
        // The entry stays in its leaf and no coordinates are compared, so the point at newIndex
        // has to be the same point under its new number.
        if (newIndex != -1) {
            entry->index = newIndex;
            return true;
        }
        *link = entry->next;
        this->m_entryPool.Free(entry);
        // The count drops by one whether or not the leaf is marked. With capacity 10 a marked leaf
        // of two entries goes from 12 to 11, which is capacity + 1, and is then reset to a plain
        // count of 1: a single entry needs no mark.
        --leaf->count;
        // With capacity 1 a leaf marked as holding equal points can carry a
        // single entry; its list, not its count, tells that it is empty.
        if (leaf->count == 0 || !leaf->link)
            Prune();
        else if (leaf->count == this->m_capacity + 1)
            leaf->count = 1;
        return true;
    }

    // Every node back to the pools; the next Insert starts a new root.
    void Clear()
    {
        if (this->m_root)
            FreeNode(this->m_root);
        this->m_root = nullptr;
        this->m_rootStep = 0;
        this->m_found = nullptr;
        ClearCursor();
    }

    bool IsEmpty() const { return this->m_root == nullptr; }
    int GetCapacity() const { return this->m_capacity; }
    double GetRootStep() const { return this->m_rootStep; }
    double GetBoxMin(int axis) const { return this->m_boxMin[axis]; }
    double GetBoxMax(int axis) const { return this->m_boxMax[axis]; }
    const jov_mem::FixedAlloc& GetNodePool() const { return this->m_nodePool; }
    const jov_mem::FixedAlloc& GetEntryPool() const { return this->m_entryPool; }
    const jov_mem::FixedAlloc& GetChildPool() const { return this->m_childPool; }

    // The stored count of the leaf whose cell holds the point, -1 when the
    // point lies in no leaf; leaves the search cursor alone.
    int GetLeafCountAt(const Point& point) const
    {
        double p[3];
        ToCoords(point, p);
        if (!this->m_root || !InsideRoot(p))
            return -1;
        const Node* node = this->m_root;
        double c[3] = {this->m_rootCentre[0], this->m_rootCentre[1], this->m_rootCentre[2]};
        double s = this->m_rootStep;
        while (node && node->count == 0) {
            int child = 0;
            for (int a = 0; a < D; ++a) {
                if (c[a] <= p[a]) {
                    child |= 1 << a;
                    c[a] += s;
                } else {
                    c[a] -= s;
                }
            }
            s *= 0.5;
            node = ChildrenOf(node)[child];
        }
        return node ? node->count : -1;
    }

protected:
    using Entry = typename Base::Entry;
    using Node = typename Base::Node;
    using ChildArray = typename Base::ChildArray;

    // A tree without an owner accepts no index, which makes Insert and Remove refuse before they
    // read a point.
    bool IsOwnerIndex(int index) const
    {
        return this->m_owner && index >= 0 && index < NTreeOwnerAccess<Owner>::Count(*this->m_owner);
    }

    // Unused axes are set to 0, so the loops over three axes in MakeRoot and ResetSearch read
    // defined values for a quadtree too.
    static void ToCoords(const Point& point, double p[3])
    {
        for (int a = 0; a < 3; ++a)
            p[a] = a < D ? Geometry::Coord(point, a) : 0.0;
    }

    void ReadPoint(int index, double p[3]) const
    {
        ToCoords(NTreeOwnerAccess<Owner>::Point(*this->m_owner, index), p);
    }

    // A NaN coordinate counts as equal.
    static bool SamePoint(const double a[3], const double b[3])
    {
        for (int i = 0; i < D; ++i)
            if (a[i] < b[i] || a[i] > b[i])
                return false;
        return true;
    }

    // Unlike SamePoint, a NaN coordinate makes this false, so such a point goes on to the box
    // test, which it also fails.
    bool QueryEquals(const double p[3]) const
    {
        for (int i = 0; i < D; ++i)
            if (this->m_query[i] != p[i])
                return false;
        return true;
    }

    // The upper bound is excluded, matching the child choice, where a coordinate equal to the
    // centre goes to the upper half. Each point thus belongs to exactly one cell.
    bool InsideRoot(const double p[3]) const
    {
        for (int a = 0; a < D; ++a)
            if (!(this->m_boxMin[a] <= p[a] && p[a] < this->m_boxMax[a]))
                return false;
        return true;
    }

    static Node** Children(Node* node) { return static_cast<Node**>(node->link); }
    static Node* const* ChildrenOf(const Node* node) { return static_cast<Node* const*>(node->link); }

    Entry* NewEntry(int index, Entry* next)
    {
        auto* entry = static_cast<Entry*>(this->m_entryPool.Allocate());
        entry->index = index;
        entry->next = next;
        return entry;
    }

    Node* NewLeaf(int index)
    {
        auto* node = static_cast<Node*>(this->m_nodePool.Allocate());
        node->count = 1;
        node->link = NewEntry(index, nullptr);
        return node;
    }

    Node* NewInternal()
    {
        auto* node = static_cast<Node*>(this->m_nodePool.Allocate());
        node->count = 0;
        node->link = NewChildArray();
        return node;
    }

    void* NewChildArray()
    {
        auto** children = static_cast<Node**>(this->m_childPool.Allocate());
        for (int i = 0; i < ChildCount; ++i)
            children[i] = nullptr;
        return children;
    }

    void ClearCursor()
    {
        this->m_current = nullptr;
        this->m_path.clear();
    }

    // Builds a one-leaf tree around the first point. A coordinate of 3.7 gives the centre 3 and
    // the box [1, 5).
    void MakeRoot(int index, const double p[3])
    {
        this->m_rootStep = 1;
        for (int a = 0; a < 3; ++a) {
            double centre = p[a];
            // Larger magnitudes do not fit a 64-bit integer, and the cast would be undefined; they
            // serve as the centre unrounded.
            if (std::fabs(p[a]) < 9.2e18)
                centre = static_cast<double>(static_cast<std::int64_t>(std::floor(p[a])));
            this->m_rootCentre[a] = centre;
            this->m_boxMin[a] = centre - 2;
            this->m_boxMax[a] = centre + 2;
        }
        this->m_root = NewLeaf(index);
        this->m_path.reserve(10);
        ClearCursor();
    }

    // Doubles the root cell towards p until p lies inside. Fails (reported,
    // tree unchanged) when p has a NaN coordinate or the cell would grow
    // beyond the finite numbers, so a wild coordinate never keeps it growing.
    bool Grow(const double p[3])
    {
        for (int a = 0; a < D; ++a) {
            if (std::isnan(p[a])) {
                jov_logging::DbgChk(__FILE__, __LINE__, "");
                return false;
            }
        }
        int doublings = 0;
        {
            // A trial run on copies that counts the doublings needed. Members and nodes are
            // touched only after it succeeds, which is what keeps the tree unchanged on failure.
            double h = this->m_rootStep;
            double centre[3], lo[3], hi[3];
            for (int a = 0; a < 3; ++a) {
                centre[a] = this->m_rootCentre[a];
                lo[a] = this->m_boxMin[a];
                hi[a] = this->m_boxMax[a];
            }
            auto inside = [&]() {
                for (int a = 0; a < D; ++a)
                    if (!(lo[a] <= p[a] && p[a] < hi[a]))
                        return false;
                return true;
            };
            while (!inside()) {
                h *= 2;
                for (int a = 0; a < D; ++a) {
                    if (centre[a] > p[a]) {
                        lo[a] -= 2 * h;
                        centre[a] -= h;
                    } else {
                        hi[a] += 2 * h;
                        centre[a] += h;
                    }
                    if (!std::isfinite(lo[a]) || !std::isfinite(hi[a])) {
                        jov_logging::DbgChk(__FILE__, __LINE__, "");
                        return false;
                    }
                }
                ++doublings;
            }
        }
        // The new roots lie above everything in the old path, so a kept cursor would lack them and
        // Prune would stop too early.
        ClearCursor();
        for (int i = 0; i < doublings; ++i) {
            // For example, with centre 5, step 1 and box [3, 7), the coordinate 10 gives step 2,
            // box [3, 11) and centre 7. Axes that already hold the point double as well, so the
            // cell keeps equal edges.
            const double h = this->m_rootStep * 2;
            double centre[3] = {this->m_rootCentre[0], this->m_rootCentre[1], this->m_rootCentre[2]};
            for (int a = 0; a < D; ++a) {
                if (centre[a] > p[a]) {
                    this->m_boxMin[a] -= 2 * h;
                    centre[a] -= h;
                } else {
                    this->m_boxMax[a] += 2 * h;
                    centre[a] += h;
                }
            }
            Node* root = NewInternal();
            // The old root becomes one child of the new one, in the slot its centre falls into: 5
            // lies below 7, so that axis leaves its bit clear. Its own cell and all nodes below
            // stay as they are.
            Children(root)[ChildIndex(this->m_rootCentre, centre)] = this->m_root;
            this->m_root = root;
            this->m_rootStep = h;
            for (int a = 0; a < D; ++a)
                this->m_rootCentre[a] = centre[a];
        }
        return true;
    }

    static int ChildIndex(const double p[3], const double centre[3])
    {
        int child = 0;
        for (int a = 0; a < D; ++a)
            if (p[a] >= centre[a])
                child |= 1 << a;
        return child;
    }

    // Keeps the cursor when the new point lies in its current cell and otherwise returns it to the
    // root. The query is stored in both cases, since the descent that follows reads it.
    void ResetSearch(const double p[3])
    {
        bool inCell = this->m_current != nullptr;
        for (int a = 0; inCell && a < D; ++a) {
            const double c = this->m_cursorCentre[a];
            const double s2 = 2 * this->m_cursorStep;
            inCell = c - s2 <= p[a] && p[a] < c + s2;
        }
        for (int a = 0; a < 3; ++a)
            this->m_query[a] = p[a];
        if (inCell)
            return;
        for (int a = 0; a < 3; ++a)
            this->m_cursorCentre[a] = this->m_rootCentre[a];
        this->m_cursorStep = this->m_rootStep;
        this->m_current = this->m_root;
        this->m_path.clear();
    }

    // Moves the cursor cell to the child that holds the query point and
    // answers that child's index.
    int StepToChild()
    {
        int child = 0;
        const double s = this->m_cursorStep;
        for (int a = 0; a < D; ++a) {
            if (this->m_cursorCentre[a] <= this->m_query[a]) {
                child |= 1 << a;
                this->m_cursorCentre[a] += s;
            } else {
                this->m_cursorCentre[a] -= s;
            }
        }
        this->m_cursorStep = s * 0.5;
        return child;
    }

    // Descends from the current node to the leaf of the query point; false
    // (cursor kept on the last internal node) when that child is missing.
    bool DescendToLeaf()
    {
        while (this->m_current->count == 0) {
            Node* node = this->m_current;
            // Looks at the child before moving anything, so that a missing child leaves node, cell
            // and path consistent and a later Insert of the same point can continue from here.
            Node* child = Children(node)[ChildIndex(this->m_query, this->m_cursorCentre)];
            if (!child)
                return false;
            this->m_path.push_back(node);
            StepToChild();
            this->m_current = child;
        }
        return true;
    }

    // Whether the cursor cell can still be halved: the child centres must
    // differ from the centre and stay finite on every axis.
    bool CellDivisible() const
    {
        const double s = this->m_cursorStep;
        if (!(s > 0) || !std::isfinite(s))
            return false;
        for (int a = 0; a < D; ++a) {
            const double c = this->m_cursorCentre[a];
            const double up = c + s;
            const double down = c - s;
            if (!std::isfinite(up) || !std::isfinite(down) || up == c || down == c)
                return false;
        }
        return true;
    }

    // One buffer for all trees of the same instantiation, kept to spare an allocation per split.
    // Its contents count only within a single Split call.
    static std::vector<std::array<double, 3>>& Scratch()
    {
        static std::vector<std::array<double, 3>> scratch;
        return scratch;
    }

    // Turns the full current leaf into an internal node. False when the leaf
    // stays a leaf: its points all equal the query point, or its cell cannot
    // be divided any further (then it keeps every entry it is given).
    bool Split()
    {
        Node* leaf = this->m_current;
        const int capacity = this->m_capacity;
        auto* first = static_cast<Entry*>(leaf->link);
        if (!CellDivisible()) {
            // Marks the leaf once; on later calls the count is already above the capacity and
            // stays as it is.
            if (leaf->count == capacity)
                leaf->count += capacity;
            return false;
        }
        auto& scratch = Scratch();
        if (scratch.size() < static_cast<std::size_t>(capacity))
            scratch.resize(capacity);

        // A marked leaf of equal points meets a different query point. The whole list moves one
        // level down with its mark, and Insert repeats this until the two points fall into
        // different children.
        if (leaf->count > capacity) {
            ReadPoint(first->index, scratch[0].data());
            if (SamePoint(scratch[0].data(), this->m_query))
                return false;
            Node* child = static_cast<Node*>(this->m_nodePool.Allocate());
            child->count = leaf->count;
            child->link = leaf->link;
            leaf->count = 0;
            leaf->link = NewChildArray();
            Children(leaf)[ChildIndex(scratch[0].data(), this->m_cursorCentre)] = child;
            return true;
        }

        int n = 0;
        for (Entry* e = first; e && n < capacity; e = e->next)
            ReadPoint(e->index, scratch[n++].data());
        leaf->count = 0;
        leaf->link = NewChildArray();
        Node** children = Children(leaf);
        int used = -1;
        bool severalChildren = false;
        bool allEqual = true;
        Entry* e = first;
        for (int i = 0; i < n; ++i) {
            // Saved first, because the entry is relinked into a child's list below. Entries are
            // reused, not allocated again.
            Entry* next = e->next;
            const int c = ChildIndex(scratch[i].data(), this->m_cursorCentre);
            if (used == -1)
                used = c;
            else if (c != used)
                severalChildren = true;
            if (i > 0 && !SamePoint(scratch[i].data(), scratch[0].data()))
                allEqual = false;
            Node*& child = children[c];
            if (!child) {
                child = static_cast<Node*>(this->m_nodePool.Allocate());
                child->count = 1;
                e->next = nullptr;
                child->link = e;
            } else {
                e->next = static_cast<Entry*>(child->link);
                child->link = e;
                ++child->count;
            }
            e = next;
        }
        // Points that differ but share one child need no mark: if the query also falls there,
        // Insert finds that child full and splits it in turn.
        if (severalChildren || !allEqual || used < 0)
            return true;
        Node* child = children[used];
        // All entries are equal, so the child gets the mark. If the query equals them too, the
        // split gained nothing and is undone; Insert then adds to the leaf, and with capacity 10
        // the count goes from 10 to 20 to 21.
        child->count += capacity;
        if (!SamePoint(scratch[0].data(), this->m_query))
            return true;
        CollapseChild(leaf, used);
        return false;
    }

    // The parent takes over the count and the list of its only child leaf.
    void CollapseChild(Node* parent, int childIndex)
    {
        Node** children = Children(parent);
        Node* child = children[childIndex];
        parent->count = child->count;
        parent->link = child->link;
        this->m_nodePool.Free(child);
        this->m_childPool.Free(children);
    }

    // Frees the emptied current leaf and every ancestor it leaves childless;
    // an ancestor left with a single leaf child takes that leaf over.
    void Prune()
    {
        // Requires m_current to be the emptied leaf and m_path its ancestors, as DescendToLeaf
        // leaves them.
        Node* emptied = this->m_current;
        auto& path = this->m_path;
        this->m_nodePool.Free(emptied);
        while (!path.empty()) {
            Node* parent = path.back();
            path.pop_back();
            Node** children = Children(parent);
            int remaining = 0;
            int last = -1;
            for (int i = 0; i < ChildCount; ++i) {
                if (children[i] == emptied)
                    children[i] = nullptr;
                if (children[i]) {
                    ++remaining;
                    last = i;
                }
            }
            if (remaining > 0) {
                // An internal child cannot be pulled up: its own children are arranged around the
                // centre of its smaller cell and would be looked up wrongly from the parent's
                // centre.
                if (remaining == 1 && children[last]->count != 0)
                    CollapseChild(parent, last);
                // m_current was freed above, so the cursor must not outlive this call.
                ClearCursor();
                return;
            }
            this->m_childPool.Free(children);
            this->m_nodePool.Free(parent);
            emptied = parent;
        }
        // The root itself went empty.
        this->m_root = nullptr;
        this->m_rootStep = 0;
        ClearCursor();
    }

    // Returns a whole subtree to the pools, children before their array and the node last. The
    // recursion is as deep as the tree.
    void FreeNode(Node* node)
    {
        if (node->count == 0) {
            Node** children = Children(node);
            for (int i = 0; i < ChildCount; ++i)
                if (children[i])
                    FreeNode(children[i]);
            this->m_childPool.Free(children);
        } else {
            // Walks the list to its null end instead of using the count, which is higher than the
            // number of entries in a marked leaf.
            for (auto* e = static_cast<Entry*>(node->link); e;) {
                Entry* next = e->next;
                this->m_entryPool.Free(e);
                e = next;
            }
        }
        this->m_nodePool.Free(node);
    }
};

template <class Owner, class Geometry>
class NTree : public NTreeImpl<Owner, Geometry>
{
public:
    explicit NTree(const Owner* owner, int capacity = 10)
        : NTreeImpl<Owner, Geometry>(owner, capacity)
    {
    }
    ~NTree() override = default;
};

} // namespace jov_math
