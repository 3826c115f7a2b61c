#pragma once

#include <cstddef>
#include <limits>
#include <vector>

// Boxes of the plane (of segments, say) in a tree built once, so that the boxes that can answer a
// question are found without looking at every one: a search visits them best first, by a lower
// bound of what each box can give, and stops where the bound passes the best answer so far.
struct PlaneBox
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class BoxTree
{
public:
    BoxTree() = default;
    // Item i is the box boxes[i].
    explicit BoxTree(const std::vector<PlaneBox>& boxes);

    std::size_t size() const { return m_items.size(); }

    // Visits items in ascending order of bound(box), as long as that bound is at most `limit`,
    // which visit(item) may lower as it finds answers; an infinite bound leaves a box out. Items
    // of equal bound come in no particular order.
    template <class Bound, class Visit>
    void search(Bound&& bound, const double& limit, Visit&& visit) const;

private:
    struct Node
    {
        PlaneBox box;
        int first = 0; // the first child: a node, or for a leaf a place in m_order
        int count = 0;
        bool leaf = false;
    };
    struct Entry
    {
        double key;
        int index; // a node, or an item when item is set
        bool item;
    };
    static void pushEntry(std::vector<Entry>& heap, const Entry& entry);
    static Entry popEntry(std::vector<Entry>& heap);

    std::vector<PlaneBox> m_items;
    std::vector<int> m_order; // items in the order the leaves hold them
    std::vector<Node> m_nodes;
    int m_root = -1;
};

template <class Bound, class Visit>
void BoxTree::search(Bound&& bound, const double& limit, Visit&& visit) const
{
    if (m_root < 0)
        return;
    std::vector<Entry> heap;
    heap.reserve(64);
    const double rootKey = bound(m_nodes[std::size_t(m_root)].box);
    if (!(rootKey <= limit))
        return;
    pushEntry(heap, {rootKey, m_root, false});
    while (!heap.empty()) {
        const Entry top = popEntry(heap);
        if (!(top.key <= limit))
            break;
        if (top.item) {
            visit(std::size_t(top.index));
            continue;
        }
        const Node& node = m_nodes[std::size_t(top.index)];
        for (int i = node.first; i < node.first + node.count; ++i) {
            const int index = node.leaf ? m_order[std::size_t(i)] : i;
            const double key = bound(node.leaf ? m_items[std::size_t(index)] : m_nodes[std::size_t(index)].box);
            if (key <= limit)
                pushEntry(heap, {key, index, node.leaf});
        }
    }
}
