/*
 * Keeps a Boost.Geometry R*-tree (at most 16 entries per node) of boxes paired with int64 ids
 * behind an Impl pointer, so callers only see TreeBox and ids and the Boost headers stay in this
 * file. Build, Insert and Remove convert each TreeBox to a Boost box. Each query turns its window,
 * segment or point into a Boost predicate and passes it to Ids, which gathers the matching ids in
 * the tree's order, either all of them or up to a limit.
 */
#include "geom/BoxTree.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace orvik {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using BSegment = bg::model::segment<BPoint>;
using Value = std::pair<BBox, std::int64_t>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

BBox ToBoost(const TreeBox& b) { return BBox(BPoint(b.minX, b.minY), BPoint(b.maxX, b.maxY)); }

// The whole answer comes in the tree's own order; a limited one stops early.
template <class Predicate>
std::vector<std::int64_t> Ids(const Tree& tree, const Predicate& predicate, std::size_t limit) {
    std::vector<std::int64_t> ids;
    // kAll takes the callback form of the query; any other limit walks the query iterator and
    // stops as soon as limit ids are in, so a limit of 0 yields none.
    if (limit == BoxTree::kAll) {
        tree.query(predicate, boost::make_function_output_iterator([&ids](const Value& v) { ids.push_back(v.second); }));
        return ids;
    }
    for (auto it = tree.qbegin(predicate); it != tree.qend() && ids.size() < limit; ++it) ids.push_back(it->second);
    return ids;
}

}  // namespace

struct BoxTree::Impl {
    Tree tree;
};

BoxTree::BoxTree() : impl_(std::make_unique<Impl>()) {}
BoxTree::~BoxTree() = default;
BoxTree::BoxTree(BoxTree&&) noexcept = default;
BoxTree& BoxTree::operator=(BoxTree&&) noexcept = default;

void BoxTree::Build(const std::vector<std::pair<TreeBox, std::int64_t>>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (const auto& [box, id] : items) values.emplace_back(ToBoost(box), id);
    // The range constructor bulk-loads a new tree, and assigning it drops every earlier item.
    impl_->tree = Tree(values.begin(), values.end());
}

void BoxTree::Insert(const TreeBox& box, std::int64_t id) { impl_->tree.insert(Value(ToBoost(box), id)); }

// Boost removes at most one value equal in both box and id, so an exact duplicate pair inserted
// twice needs two calls.
void BoxTree::Remove(const TreeBox& box, std::int64_t id) { impl_->tree.remove(Value(ToBoost(box), id)); }

void BoxTree::Clear() { impl_->tree.clear(); }

std::size_t BoxTree::Size() const { return impl_->tree.size(); }

std::vector<std::int64_t> BoxTree::Meeting(const TreeBox& window, std::size_t limit) const {
    return Ids(impl_->tree, bgi::intersects(ToBoost(window)), limit);
}

std::vector<std::int64_t> BoxTree::MeetingSegment(double x0, double y0, double x1, double y1, std::size_t limit) const {
    return Ids(impl_->tree, bgi::intersects(BSegment(BPoint(x0, y0), BPoint(x1, y1))), limit);
}

std::vector<std::int64_t> BoxTree::Nearest(double x, double y, std::size_t count) const {
    // kAll is passed because the nearest predicate's own count already bounds the answer; count is
    // narrowed to unsigned.
    return Ids(impl_->tree, bgi::nearest(BPoint(x, y), static_cast<unsigned>(count)), kAll);
}

std::optional<TreeBox> BoxTree::Bounds() const {
    // Checked first so that an empty tree gives none instead of the tree's empty bounds.
    if (impl_->tree.empty()) return std::nullopt;
    const BBox t = impl_->tree.bounds();
    return TreeBox{t.min_corner().get<0>(), t.min_corner().get<1>(), t.max_corner().get<0>(), t.max_corner().get<1>()};
}

}  // namespace orvik
