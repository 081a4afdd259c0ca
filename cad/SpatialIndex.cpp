#include "cad/SpatialIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <unordered_map>

namespace orvik::cad {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Value = std::pair<BBox, std::int64_t>;

BBox ToBoost(const Box& b) { return BBox(BPoint(b.minX, b.minY), BPoint(b.maxX, b.maxY)); }

}  // namespace

struct SpatialIndex::Impl {
    bgi::rtree<Value, bgi::rstar<16>> tree;
    std::unordered_map<std::int64_t, BBox> boxes;
};

SpatialIndex::SpatialIndex() : impl_(std::make_unique<Impl>()) {}
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&&) noexcept = default;

void SpatialIndex::Build(const std::vector<std::pair<Box, std::int64_t>>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    impl_->boxes.clear();
    for (const auto& [box, id] : items) {
        if (box.empty) continue;
        values.emplace_back(ToBoost(box), id);
        impl_->boxes[id] = values.back().first;
    }
    impl_->tree = bgi::rtree<Value, bgi::rstar<16>>(values.begin(), values.end());
}

void SpatialIndex::Insert(const Box& box, std::int64_t id) {
    Remove(id);
    if (box.empty) return;
    const BBox b = ToBoost(box);
    impl_->tree.insert(Value(b, id));
    impl_->boxes[id] = b;
}

void SpatialIndex::Remove(std::int64_t id) {
    const auto it = impl_->boxes.find(id);
    if (it == impl_->boxes.end()) return;
    impl_->tree.remove(Value(it->second, id));
    impl_->boxes.erase(it);
}

bool SpatialIndex::Contains(std::int64_t id) const { return impl_->boxes.count(id) != 0; }

std::size_t SpatialIndex::Size() const { return impl_->tree.size(); }

std::vector<std::int64_t> SpatialIndex::Query(const Box& window) const {
    std::vector<std::int64_t> ids;
    if (window.empty) return ids;
    impl_->tree.query(bgi::intersects(ToBoost(window)),
                      boost::make_function_output_iterator([&](const Value& v) { ids.push_back(v.second); }));
    return ids;
}

std::vector<std::int64_t> SpatialIndex::Nearest(const P2& p, std::size_t count) const {
    std::vector<std::int64_t> ids;
    impl_->tree.query(bgi::nearest(BPoint(p.x, p.y), static_cast<unsigned>(count)),
                      boost::make_function_output_iterator([&](const Value& v) { ids.push_back(v.second); }));
    return ids;
}

Box SpatialIndex::Bounds() const {
    Box b;
    if (impl_->tree.empty()) return b;
    const BBox t = impl_->tree.bounds();
    b.Add(P2{t.min_corner().get<0>(), t.min_corner().get<1>()});
    b.Add(P2{t.max_corner().get<0>(), t.max_corner().get<1>()});
    return b;
}

}  // namespace orvik::cad
