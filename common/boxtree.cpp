#include "common/boxtree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

constexpr std::size_t kFanOut = 8;

PlaneBox unite(const PlaneBox& a, const PlaneBox& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// The place of a point of a 2^16 x 2^16 grid along the Hilbert curve, which keeps points near
// each other on the curve near each other in the plane.
std::uint64_t hilbertIndex(std::uint32_t x, std::uint32_t y)
{
    constexpr std::uint32_t n = 1u << 16;
    std::uint64_t d = 0;
    for (std::uint32_t s = n / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += std::uint64_t(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = n - 1 - x;
                y = n - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

} // namespace

BoxTree::BoxTree(const std::vector<PlaneBox>& boxes)
    : m_items(boxes)
{
    if (boxes.empty())
        return;
    // The items by the Hilbert place of their centres within the whole extent: runs of kFanOut
    // of them, and runs of those, lie close together.
    PlaneBox all = boxes.front();
    for (const PlaneBox& box : boxes)
        all = unite(all, box);
    // One scale for both axes, so that the curve keeps the plane's distances in both.
    const double span = std::max(all.maxX - all.minX, all.maxY - all.minY);
    const auto cell = [span](double value, double low) {
        const double f = span > 0 && std::isfinite(span) ? (value - low) / span : 0.0;
        return std::uint32_t(std::clamp(std::isfinite(f) ? f : 0.0, 0.0, 1.0) * 65535.0);
    };
    std::vector<std::uint64_t> place(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PlaneBox& b = boxes[i];
        place[i] = hilbertIndex(cell(b.minX / 2 + b.maxX / 2, all.minX), cell(b.minY / 2 + b.maxY / 2, all.minY));
    }
    m_order.resize(boxes.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&place](int a, int b) { return place[std::size_t(a)] < place[std::size_t(b)]; });
    std::vector<Node> level;
    for (std::size_t from = 0; from < m_order.size(); from += kFanOut) {
        Node leaf{m_items[std::size_t(m_order[from])], int(from), int(std::min(kFanOut, m_order.size() - from)), true};
        for (int i = leaf.first + 1; i < leaf.first + leaf.count; ++i)
            leaf.box = unite(leaf.box, m_items[std::size_t(m_order[std::size_t(i)])]);
        level.push_back(leaf);
    }
    while (level.size() > 1) {
        const int base = int(m_nodes.size());
        m_nodes.insert(m_nodes.end(), level.begin(), level.end());
        std::vector<Node> above;
        for (std::size_t from = 0; from < level.size(); from += kFanOut) {
            Node node{level[from].box, base + int(from), int(std::min(kFanOut, level.size() - from)), false};
            for (std::size_t i = from + 1; i < from + std::size_t(node.count); ++i)
                node.box = unite(node.box, level[i].box);
            above.push_back(node);
        }
        level = std::move(above);
    }
    m_root = int(m_nodes.size());
    m_nodes.push_back(level.front());
}

// A binary heap of the smallest key first.
void BoxTree::pushEntry(std::vector<Entry>& heap, const Entry& entry)
{
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.key > b.key; });
}

BoxTree::Entry BoxTree::popEntry(std::vector<Entry>& heap)
{
    std::pop_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.key > b.key; });
    const Entry top = heap.back();
    heap.pop_back();
    return top;
}
