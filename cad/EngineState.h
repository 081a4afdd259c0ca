// The state behind every proxy of one engine: the drawing, its spatial index, the selection
// sets, the operator, the call counter of fault injection and the command-line log. Proxies
// hold it by shared pointer, so a handle outliving its Engine still fails cleanly.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Geometry.h"
#include "cad/Operator.h"
#include "cad/SpatialIndex.h"
#include "host/Host.h"

namespace orvik::cad {

struct NamedSelection {
    std::string name;
    std::vector<host::ObjectId> ids;
    bool deleted = false;
};

struct EngineState : std::enable_shared_from_this<EngineState> {
    Drawing drawing;
    std::shared_ptr<IOperator> op;
    bool running = true;
    bool closed = false;  // the Engine went away
    host::WindowHandle hwnd = 0x10010;
    long calls = 0;
    long failAt = 0;  // absolute call number that fails; 0 = none
    host::HostErrorKind failKind = host::HostErrorKind::Failed;  // how it fails
    int busyPolls = 0;  // IsQuiescent answers false this many times after a SendCommand
    int busyLeft = 0;
    std::vector<std::string> log;
    double aperture = 0;  // 0 = VIEWSIZE / 200
    double gapTolerance = 1e-6;
    // What one block reference may expand to in every walk of this engine (shapes, the index,
    // picks, selections, BOUNDARY), and whether a walk stopped there since the engine started.
    long expansionCap = kMaxExpandedEntities;
    bool expansionCapped = false;
    std::vector<host::ObjectId> previous;  // the host's previous selection
    std::vector<std::shared_ptr<NamedSelection>> selections;
    host::ObjectId modelSpaceId = 0;
    std::unordered_map<std::string, host::ObjectId> blockIds;  // block handle → object id
    // Counts every change of entities and blocks: what the drawing shows. Not new layers (a
    // command makes its layers before it knows whether it will draw) nor system variables
    // (commands set and restore them around their work).
    long revision = 0;

    explicit EngineState(Drawing d);

    // Every host call starts here: counts it and fails it when fault injection says so.
    void Call();

    // Lookups. Get fails with HostError for an unknown or erased id.
    Entity* Find(host::ObjectId id);
    Entity& Get(host::ObjectId id);
    bool InModelSpace(host::ObjectId id);
    BlockDef* BlockOf(host::ObjectId entityId);  // null for model space
    host::ObjectId BlockId(const BlockDef& block);
    BlockDef* FindBlockById(host::ObjectId id);

    // Adds an entity made through the host: on CLAYER, indexed; returns it.
    Entity& AddModel(Entity e);
    Entity& AddToBlock(BlockDef& block, Entity e);
    void Changed(Entity& e);  // geometry changed: modified, re-indexed
    void Erase(Entity& e);
    void BlocksChanged() {
        ++revision;
        EnsureIds();
        indexStale_ = true;
    }
    void EnsureIds();  // ids for records added without one (a reader, a test)

    // ShapeOf within the engine's expansion cap, noting when the cap cut it short.
    Shape ShapeOf(const Entity& e);

    // Model-space entities whose shape meets the box, in drawing order (index-backed).
    std::vector<Entity*> Candidates(const Box& window);
    std::vector<Entity*> ModelEntities();  // every live model-space entity, in order
    Entity* LastEntity();
    // The entity nearest to p within the aperture (ties: the one drawn last), or null. For a
    // target other than Any, the nearest of that kind when one lies within the aperture.
    Entity* PickAt(const P2& p, host::PickTarget target = host::PickTarget::Any);
    Box Extents();
    double ViewSize();
    double Aperture();
    const SpatialIndex& Index();

    // The operator's answer, cancel when there is none.
    OperatorAnswer Ask(PickRequest request, const std::string& prompt);
    void NotePoint(const Point3& p);  // LASTPOINT

    host::Variable GetVariable(const std::string& name);
    void SetVariable(const std::string& name, const host::Variable& value);
    std::string CurrentLayer();

private:
    void Sync();
    void Rebuild();
    void Locate();
    struct Location {
        int block = -1;  // index into drawing.blocks; -1 = model space
        std::size_t position = 0;
    };
    std::unordered_map<host::ObjectId, Location> where_;
    SpatialIndex index_;
    std::size_t indexedCount_ = 0;
    bool indexStale_ = true;
};

// Proxy factories (EntityProxies.cpp, Document.cpp).
std::shared_ptr<host::IEntity> MakeEntityProxy(const std::shared_ptr<EngineState>& st, host::ObjectId id);
std::shared_ptr<host::IApplication> MakeApplication(const std::shared_ptr<EngineState>& st);
std::shared_ptr<host::IHostConnector> MakeConnector(const std::shared_ptr<EngineState>& st);

// Reads a host-supplied point; non-finite coordinates fail as invalid input.
Point3 CheckedPoint(const Point3& p);

}  // namespace orvik::cad
