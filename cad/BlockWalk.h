// Walking into block references, written once for everything that follows them (shapes,
// BOUNDARY's linework, the picture): the depth cap, the guard against a block that holds itself
// and the cap on how many entities one reference may expand to. What a walk does with each
// entity, and how it places a block's contents, is its caller's.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "cad/Drawing.h"

namespace orvik::cad {

// References nested deeper than this show nothing of their block.
inline constexpr int kMaxBlockDepth = 8;
// Entities one block reference may expand to, through nested blocks: beyond it the rest is
// left out (a few kilobytes of nested references could otherwise stand for billions). Every walk
// takes this cap unless given a lower one (tests).
inline constexpr long kMaxExpandedEntities = 20000;

// The blocks a walk stands in, outermost first.
class BlockPath {
public:
    bool Full() const { return size_ == blocks_.size(); }
    bool Holds(const BlockDef* block) const;
    void Push(const BlockDef* block) { blocks_[size_++] = block; }
    void Pop() { --size_; }

private:
    std::array<const BlockDef*, kMaxBlockDepth> blocks_{};
    std::size_t size_ = 0;
};

// The block a record at `path` shows that a walk may enter: the record is a block reference,
// `find` knows its block (case-insensitively, not erased), the path is not at the depth cap and
// does not already stand in that block. Null otherwise.
template <class Find>
const BlockDef* BlockToEnter(const Entity& e, const BlockPath& path, Find& find) {
    const auto* ref = std::get_if<InsertGeom>(&e.geometry);
    if (!ref || path.Full()) return nullptr;
    const BlockDef* block = find(ref->block);
    return block && !path.Holds(block) ? block : nullptr;
}

namespace detail {

template <class Level, class Find, class Visit>
struct BlockWalker {
    BlockWalker(Find& f, Visit& v, long cap) : find(f), visit(v), budget(cap) {}

    Find& find;
    Visit& visit;
    BlockPath path;
    long budget;
    bool capped = false;

    void Walk(const Entity& e, const Level& level) {
        const BlockDef* block = BlockToEnter(e, path, find);
        const std::optional<Level> inner = visit(e, block, level);
        if (!block || !inner) return;
        path.Push(block);
        for (const Entity& child : block->entities) {
            if (child.erased) continue;
            if (budget-- <= 0) capped = true;
            if (capped) break;
            Walk(child, *inner);
        }
        path.Pop();
    }
};

}  // namespace detail

// Walks `entity` and, through block references, what it shows, depth first in drawing order.
// `visit(e, block, level)` handles one record at `level`, the caller's record of where it sits
// (a transform, a colour by block, …); `block` is the block `e` references when the walk may
// enter it (see BlockToEnter), else null, and visit returns the level inside that block to enter
// it, or std::nullopt to leave it. Erased records inside blocks are skipped. At most `cap`
// records inside blocks are visited; returns true when that cap cut the walk short.
template <class Level, class Find, class Visit>
bool WalkBlocks(const Entity& entity, const Level& level, Find&& find, Visit&& visit,
                long cap = kMaxExpandedEntities) {
    detail::BlockWalker<Level, Find, Visit> walker(find, visit, cap);
    walker.Walk(entity, level);
    return walker.capped;
}

}  // namespace orvik::cad
