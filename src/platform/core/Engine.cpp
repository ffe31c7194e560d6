/*
 * Owns the game objects and drives them frame by frame. A parentless object is listed as a scene
 * root or a detached root, and only trees under scene roots can be active. Refresh turns changes
 * of parent, active flag or scene membership into Awake, OnEnable and OnDisable calls; newly
 * enabled components pass through the Start queue into the sorted lists that Step runs. Copies are
 * built detached and filled before they are attached. Destroy only queues, and RemoveTrees later
 * runs the hooks and frees the objects. Hooks can change the scene under a running loop, so loops
 * walk copies, leave holes or check again.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Registry.h"

namespace platform {

namespace {
// Takes `t` out of a list of roots or siblings. The one wanted is most often
// among the newest (a copy or a loaded object just made), so the search runs
// from the back.
bool EraseFromBack(std::vector<Transform*>& list, Transform* t) {
    auto it = std::find(list.rbegin(), list.rend(), t);
    if (it == list.rend()) return false;
    // A reverse iterator's base lies one element further on. For b in [a, b, c], it.base() points
    // at c and next(it).base() at b, which is the one to erase.
    list.erase(std::next(it).base());
    return true;
}

// Live engines, the most recently created last. Each engine leaves the stack
// when it dies, in whatever order engines die.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

// The top of the live stack, kept at hand: every Time read and most component
// hooks ask for it.
Engine* Engine::current_ = nullptr;
// Has to follow every change of the live list, since current_ is only a cached copy of its last
// entry.
void Engine::RefreshCurrent() { current_ = LiveEngines().empty() ? nullptr : LiveEngines().back(); }
void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

// From the end of this constructor the new engine is the current one, until a newer one is made or
// it dies.
Engine::Engine(EngineConfig config)
    : random_(config.seed), scheduler_(*this), workers_(config.workerThreads) {
    time_.fixedDeltaTime = config.fixedDeltaTime;
    log_.SetEchoEnabled(config.echoLog);
    LiveEngines().push_back(this);
    RefreshCurrent();
}

Engine::~Engine() {
    tearingDown_ = true;
    // The hooks that run while the scene is removed reach this engine, even
    // when a newer one is still alive.
    auto& live = LiveEngines();
    std::erase(live, this);
    live.push_back(this);
    RefreshCurrent();
    // Remove the scene as a load would, then everything else, with hooks.
    auto owners = [](const std::vector<Transform*>& list) {
        // Copied out because RemoveTrees erases entries from the very root list passed in.
        std::vector<GameObject*> v;
        for (Transform* t : list) v.push_back(t->gameObject());
        return v;
    };
    // Unlike ClearScene, this also takes the roots marked to survive a load.
    RemoveTrees(owners(sceneRoots_));
    while (!detachedRoots_.empty()) RemoveTrees(owners(detachedRoots_));
    // Systems go after the objects, so the removal hooks above can still use them.
    systems_.clear();
    std::erase(live, this);
    RefreshCurrent();
}

// A system may create another on first use (the UI event system asks for
// input): phases walk a copy of the list, so an addition never invalidates it.
std::vector<EngineSystem*> Engine::Systems() const { return systemOrder_; }

// The stable sort keeps systems of equal order() in the sequence they were added.
void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    systems_.emplace(type, std::move(system));
    systemOrder_.push_back(raw);
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

// ---- Objects -------------------------------------------------------------

GameObject* Engine::NewObject(const std::string& name, bool inScene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, name));
    GameObject* go = owned.get();
    go->index_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->rootInScene_ = inScene;
    (inScene ? sceneRoots_ : detachedRoots_).push_back(&go->transform_);
    go->activeInHierarchy_ = inScene && go->activeSelf_;
    return go;
}

GameObject* Engine::CreateGameObject(const std::string& name) { return NewObject(name, true); }
GameObject* Engine::CreateDetached(const std::string& name) { return NewObject(name, false); }

// Does nothing for null, for a child or for a root already in the scene. The Refresh at the end
// runs Awake and OnEnable through the tree.
void Engine::EnterScene(GameObject* root) {
    if (!root || root->transform_.parent_ || root->rootInScene_) return;
    EraseFromBack(detachedRoots_, &root->transform_);
    sceneRoots_.push_back(&root->transform_);
    root->rootInScene_ = true;
    Refresh(*root);
}

void Engine::EnterScene(const std::vector<GameObject*>& roots) {
    // Out of the detached list in one pass; then each enters in turn, as
    // EnterScene(root) would, unless an earlier one's hooks removed it or took
    // it elsewhere.
    std::unordered_set<const Transform*> entering;
    // Weak references, because the hooks of one root may destroy another that is still waiting.
    std::vector<Ref<GameObject>> order;
    for (GameObject* r : roots)
        if (r && r->alive() && !r->transform_.parent_ && !r->rootInScene_ && entering.insert(&r->transform_).second)
            order.emplace_back(r);
    if (order.empty()) return;
    // From here until its turn a root is in neither list. Reparent and RemoveTrees cope with that,
    // as both accept a root they do not find.
    std::erase_if(detachedRoots_, [&](Transform* t) { return entering.count(t) != 0; });
    for (const Ref<GameObject>& ref : order) {
        GameObject* r = ref.get();
        if (!r || r->transform_.parent_ || r->rootInScene_) continue;
        sceneRoots_.push_back(&r->transform_);
        r->rootInScene_ = true;
        Refresh(*r);
    }
}

// On an active object Awake and OnEnable run before this returns, so fields the caller sets
// afterwards come too late for them. CloneTree avoids that by adding components to an inactive
// copy. The rising seq_ orders components of equal priority in the hook lists.
Behaviour* Engine::AddComponentTo(GameObject& go, const TypeInfo& type) {
    if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created");
    std::unique_ptr<Behaviour> owned = type.create();
    Behaviour* b = owned.get();
    b->gameObject_ = &go;
    b->type_ = &type;
    b->seq_ = nextSeq_++;
    go.components_.push_back(std::move(owned));
    if (go.activeInHierarchy_) ActivateComponent(*b);
    return b;
}

void Engine::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    Refresh(go);
}

// On an inactive object only the flag changes, and the hooks follow when the object is activated.
// Disabling a component does not stop its routines; deactivating its object does.
void Engine::SetEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    if (!b.gameObject_->activeInHierarchy_) return;
    if (enabled)
        ActivateComponent(b);
    else
        DeactivateComponent(b);
}

// Works out anew whether the object is active: its parent must be (for a root, it must be in the
// scene), its own flag must be set and it must not be under removal. If the answer is unchanged,
// nothing below it can have changed either and the walk ends. Otherwise its own components come
// first, then the children, so a parent's Awake runs before a child's.
void Engine::Refresh(GameObject& go) {
    const Transform* parent = go.transform_.parent_;
    const bool parentActive = parent ? parent->owner_->activeInHierarchy_ : go.rootInScene_;
    const bool now = parentActive && go.activeSelf_ && !go.destroying_;
    if (now == go.activeInHierarchy_) return;
    // Set before the hooks run, so they see the new state and a nested Refresh compares with it.
    go.activeInHierarchy_ = now;
    // Hooks may add or remove components and children: walk copies.
    std::vector<Behaviour*> comps;
    for (auto& c : go.components_) comps.push_back(c.get());
    for (Behaviour* b : comps) {
        if (!b->alive()) continue;
        if (now) {
            // A hook has switched the object off again; the nested Refresh has dealt with that, so
            // the remaining components must not be activated.
            if (!go.activeInHierarchy_) break;
            ActivateComponent(*b);
        } else {
            if (b->routineCount_) scheduler_.StopAll(*b);
            DeactivateComponent(*b);
        }
    }
    // A child that a hook has moved to another parent is skipped, because Reparent refreshed it
    // there.
    std::vector<Transform*> kids = go.transform_.children_;
    for (Transform* k : kids)
        if (k->parent_ == &go.transform_) Refresh(*k->owner_);
}

// Awake ignores the enabled flag: a disabled component on an active object is awoken too, but gets
// no OnEnable.
void Engine::ActivateComponent(Behaviour& b) {
    GameObject& go = *b.gameObject_;
    if (!go.activeInHierarchy_ || !b.alive()) return;
    if (!b.awoken_) {
        // Set before the call, so a hook that leads back here cannot run Awake twice.
        b.awoken_ = true;
        Guard(&b, "Awake", [&] { b.Awake(); });
    }
    // Checked again because Awake may have disabled the component or deactivated its object.
    if (b.enabled_ && !b.live_ && go.activeInHierarchy_ && b.alive()) {
        b.live_ = true;
        Guard(&b, "OnEnable", [&] { b.OnEnable(); });
        if (!b.live_) return;  // disabled itself in OnEnable
        if (b.started_)
            List(b);
        else if (!b.startQueued_) {
            // A component switched off and on before its Start keeps its one place in the queue.
            // The life token lets RunStarts notice a destroyed component without touching its
            // memory. RunStarts, not this method, puts it in the hook lists, so no Update comes
            // before Start.
            b.startQueued_ = true;
            pendingStart_.emplace_back(&b, b.life());
        }
    }
}

// The flag falls and the lists are left before OnDisable runs, so a nested call returns at once
// and a pass in progress skips the component.
void Engine::DeactivateComponent(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    Unlist(b);
    Guard(&b, "OnDisable", [&] { b.OnDisable(); });
}

void Engine::Reparent(GameObject* go, GameObject* parent, bool worldPositionStays) {
    Transform& t = go->transform_;
    Transform* newParent = parent ? &parent->transform_ : nullptr;
    if (t.parent_ == newParent) return;
    // Walks up from the new parent; meeting t on the way means the move would close a loop.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == &t) throw std::logic_error("cannot parent '" + t.Path() + "' under its own descendant");
    // World values and scene membership must be read before the link is cut, as both depend on the
    // old ancestors.
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();
    const bool wasInScene = go->isInScene();
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    } else {
        EraseFromBack(go->rootInScene_ ? sceneRoots_ : detachedRoots_, &t);
    }
    t.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&t);
    } else {
        // A child taken out of its tree becomes a root on the side that tree was on, in the scene
        // or detached.
        go->rootInScene_ = wasInScene;
        (wasInScene ? sceneRoots_ : detachedRoots_).push_back(&t);
    }
    if (worldPositionStays) {
        t.SetPosition(pos);
        t.SetRotation(rot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3{1};
        // World scale 6 under a parent of scale 3 gives local scale 2. For a parent scale of
        // practically zero the world value is kept undivided.
        auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
        t.localScale_ = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                         safeDiv(scale.z, parentScale.z)};
    }
    // Its world values changed (or would have, without worldPositionStays).
    if (t.moveLog_ && newParent) newParent->WatchMoves(t.moveLog_);
    t.Moved();
    // The new parent may be active where the old one was not, or the reverse.
    Refresh(*go);
}

int Engine::SendApplicationPause(bool paused) {
    // Collected first: a receiver may create, remove or deactivate objects.
    std::vector<std::pair<Ref<Behaviour>, const OpInfo*>> receivers;
    // Roots and children are pushed in reverse so that they pop in list order: for roots A and B,
    // A and its whole subtree come before B.
    std::vector<Transform*> pending(sceneRoots_.rbegin(), sceneRoots_.rend());
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        GameObject* go = t->gameObject();
        // Skipping an inactive object skips its children as well, since none of them can be
        // active.
        if (!t->alive() || !go->activeInHierarchy()) continue;
        for (Behaviour* b : go->GetComponents<Behaviour>())
            if (b->enabled())
                if (const OpInfo* op = b->type().FindOp("OnApplicationPause")) receivers.emplace_back(Ref<Behaviour>(b), op);
        const auto& kids = t->children();
        pending.insert(pending.end(), kids.rbegin(), kids.rend());
    }
    int called = 0;
    for (auto& [ref, op] : receivers) {
        Behaviour* b = ref.get();
        Value arg;
        // An earlier receiver may have removed or disabled this one, and the operation may take an
        // argument that a bool does not convert to.
        if (!b || !b->isActiveAndEnabled() || !ConvertValue(Value(paused), op->arg, arg)) continue;
        // Counted before the call, so a receiver that throws counts too.
        ++called;
        Guard(b, "OnApplicationPause", [&, op = op] { op->call(*b, arg); });
    }
    return called;
}

// Marks the root even when given a child, because ClearScene looks at roots only; the whole tree
// is spared.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform_.root();
    root->owner_->dontDestroyOnLoad_ = true;
}

// ---- Template copies -------------------------------------------------------

GameObject* Engine::CloneTree(const GameObject& src, RefRemap& remap,
                              std::vector<std::pair<Behaviour*, const Behaviour*>>& pairs) {
    // First half of a copy: objects, transforms and components, but no component fields yet. The
    // new objects are detached and inactive, so adding components runs no hooks.
    GameObject* copy = NewObject(src.name, false);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->activeSelf_ = src.activeSelf_;
    copy->activeInHierarchy_ = false;
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;
    // Source and copy are paired here so that references within the tree can be turned to the copy
    // once it is complete.
    remap[&src] = copy;
    remap[&src.transform_] = &copy->transform_;
    for (const auto& c : src.components_) {
        if (!c->alive()) continue;
        Behaviour* b = AddComponentTo(*copy, *c->type_);
        // Set directly rather than through SetEnabled, since there are no hooks to run on an
        // inactive copy.
        b->enabled_ = c->enabled_;
        remap[c.get()] = b;
        pairs.emplace_back(b, c.get());
    }
    for (Transform* child : src.transform_.children_) {
        GameObject* kid = CloneTree(*child->owner_, remap, pairs);
        // Attach without hooks: the copy is still outside the scene.
        EraseFromBack(detachedRoots_, &kid->transform_);
        kid->transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(&kid->transform_);
    }
    return copy;
}

// Fields are copied only after the whole tree exists. A component on the root may refer to a
// child, which would not yet be in the remap during a single pass. Only the root's name gets the
// suffix: Crate becomes Crate(Clone), its children keep theirs.
GameObject* Engine::CopyDetached(const GameObject& original) {
    RefRemap remap;
    std::vector<std::pair<Behaviour*, const Behaviour*>> pairs;
    GameObject* copy = CloneTree(original, remap, pairs);
    copy->name = original.name + "(Clone)";
    for (auto& [dst, src] : pairs)
        for (const FieldInfo& f : dst->type_->fields) f.copy(*dst, *src, remap);
    return copy;
}

// Makes a finished copy part of the hierarchy, and this is where its hooks run. Without a parent
// it becomes a scene root; under an inactive or detached parent it stays inactive.
void Engine::AttachDetached(GameObject* root, Transform* parent) {
    if (!parent) {
        EnterScene(root);
        return;
    }
    EraseFromBack(detachedRoots_, &root->transform_);
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
    Refresh(*root);
}

// Uses the world pose, so a copy of a nested object appears where the original stands although it
// becomes a root. The scale is still the original's local one.
GameObject* Engine::Instantiate(const GameObject& original) {
    return Instantiate(original, original.transform_.position(), original.transform_.rotation(), nullptr);
}

// Without worldPositionStays the copied local values stand, now relative to the new parent.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = CopyDetached(original);
    Transform& t = copy->transform_;
    if (parent && worldPositionStays) {
        const Vector3 pos = original.transform_.position();
        const Quaternion rot = original.transform_.rotation();
        t.parent_ = parent;  // placed in the parent's frame before it joins
        t.SetPosition(pos);
        t.SetRotation(rot);
        t.parent_ = nullptr;
    }
    AttachDetached(copy, parent);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    GameObject* copy = CopyDetached(original);
    Transform& t = copy->transform_;
    // The link is temporary and one-sided: it lets the setters convert the world pose to local
    // values, while the parent's child list stays untouched. The pose is set before AttachDetached
    // so that Awake already finds the copy in place.
    t.parent_ = parent;
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.parent_ = nullptr;
    AttachDetached(copy, parent);
    return copy;
}

// ---- Removal ---------------------------------------------------------------

// Removal after a delay in scaled time; nothing happens if the target is gone by then.
template <class T>
bool Engine::DeferDestroy(T* target, float delay) {
    // False tells Destroy that there is nothing to wait for and that it should queue the target
    // now.
    if (delay <= 0) return false;
    Ref<T> ref(target);
    // The inner call has delay 0 and so ends in the normal queue; a delayed target too is removed
    // by ProcessRemovals, not in the middle of the callback.
    scheduler_.After(delay, target->life(), [this, ref] {
        if (T* t = ref.get()) Destroy(t, 0);
    });
    return true;
}

// The object stays alive and usable until ProcessRemovals. Destroying it twice does no harm, as
// RemoveTrees takes each object once.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->alive() || DeferDestroy(object, delay)) return;
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Behaviour* component, float delay) {
    if (!component || !component->alive() || DeferDestroy(component, delay)) return;
    component->destroyQueued_ = true;
    destroyComponents_.emplace_back(component);
}

// Hooks of a removal may destroy more, so this repeats until both queues are empty. Each queue is
// moved out first, which lets hooks append while the old entries are walked. Single components go
// before whole objects.
void Engine::ProcessRemovals() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Behaviour* b = r.get()) DestroyComponentNow(*b);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::vector<GameObject*> batch;
        for (auto& r : objs)
            if (GameObject* go = r.get()) batch.push_back(go);
        RemoveTrees(batch);
    }
}

// Lists a parent before its children; RemoveTrees counts on that when it frees in reverse.
void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform_.children_) CollectSubtree(*c->owner_, out);
}

// Runs the hooks and frees the object before returning, so the caller's pointers into that tree
// are invalid afterwards.
void Engine::DestroyImmediate(GameObject* object) {
    if (object && object->alive()) DestroyNow(*object);
}

void Engine::DestroyNow(GameObject& go) { RemoveTrees({&go}); }

// Removes whole trees in phases, so that every hook of the removal still finds
// every object of every tree alive: first OnDisable everywhere (routines stop),
// then OnDestroy everywhere, and only then are objects marked dead and freed.
// A scene switch removes all its roots this way, so a component tidying up in
// OnDisable may still reach objects of another root.
void Engine::RemoveTrees(const std::vector<GameObject*>& roots) {
    // A root inside another doomed tree goes with that tree; each object once.
    std::vector<GameObject*> doomedRoots;
    std::unordered_set<const GameObject*> listed;
    for (GameObject* r : roots) {
        // An object already under removal is left to the outer call, for instance when its own
        // OnDisable asks for it again.
        if (!r || !r->alive() || r->destroying_) continue;
        if (listed.insert(r).second) doomedRoots.push_back(r);
    }
    // If A and its child B are both listed, only A stays. The same holds for a root below a tree
    // that an outer call is removing.
    std::erase_if(doomedRoots, [&](GameObject* r) {
        for (Transform* p = r->transform_.parent_; p; p = p->parent_)
            if (p->owner_->destroying_ || listed.count(p->owner_)) return true;
        return false;
    });
    if (doomedRoots.empty()) return;
    auto collect = [&] {
        std::vector<GameObject*> all;
        for (GameObject* r : doomedRoots) CollectSubtree(*r, all);
        return all;
    };
    std::vector<GameObject*> all = collect();
    for (GameObject* g : all) g->destroying_ = true;  // nothing here activates again
    for (GameObject* g : all) {
        // The components of an inactive object have had their OnDisable already.
        if (!g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = false;
        std::vector<Behaviour*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Behaviour* c : comps) {
            if (c->routineCount_) scheduler_.StopAll(*c);
            DeactivateComponent(*c);
        }
    }
    // Inactive objects are included here: a component that was awoken earlier gets its OnDestroy
    // even if it is now switched off.
    for (GameObject* g : all) {
        std::vector<Behaviour*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Behaviour* c : comps) {
            if (c->routineCount_) scheduler_.StopAll(*c);
            if (c->awoken_ && c->alive()) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Hooks may have added children under the doomed trees: take them along.
    all = collect();
    for (GameObject* g : all) {
        g->destroying_ = true;
        for (auto& c : g->components_) {
            if (c->routineCount_) scheduler_.StopAll(*c);
            c->live_ = false;
            // Leaves a hole in the hook lists, so a pass that is running does not reach a freed
            // component.
            Unlist(*c);
            c->MarkDead();
        }
        g->activeInHierarchy_ = false;
        g->MarkDead();
    }
    // Out of their parents' child lists and the root lists: one pass over each
    // list, however many of its entries go.
    std::unordered_set<const Transform*> leaving;
    std::vector<Transform*> parents;
    bool fromRoots = false;
    for (GameObject* r : doomedRoots) {
        Transform& t = r->transform_;
        leaving.insert(&t);
        if (t.parent_)
            parents.push_back(t.parent_);
        else
            fromRoots = true;
    }
    // Sorting brings equal parents together, so unique leaves one sweep per parent even when many
    // siblings go at once.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    auto goes = [&](Transform* t) { return leaving.count(t) != 0; };
    for (Transform* p : parents) std::erase_if(p->children_, goes);
    if (fromRoots) {
        std::erase_if(sceneRoots_, [&](Transform* t) { return !t->parent_ && goes(t); });
        std::erase_if(detachedRoots_, [&](Transform* t) { return !t->parent_ && goes(t); });
    }
    for (GameObject* r : doomedRoots) r->transform_.parent_ = nullptr;
    // Free children before parents; swap-remove from the object table.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        // With five objects and index 1, the last one moves from slot 4 to slot 1, its index_
        // becomes 1, and the pop frees the removed object. If the object is last already, the pop
        // is enough.
        const std::size_t idx = g->index_;
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->index_ = idx;
        }
        objects_.pop_back();
    }
}

// Same order as in RemoveTrees: routines stop, OnDisable, OnDestroy, then the component is marked
// dead and freed. The caller's reference is invalid after this.
void Engine::DestroyComponentNow(Behaviour& b) {
    GameObject& go = *b.gameObject_;
    if (b.routineCount_) scheduler_.StopAll(b);
    DeactivateComponent(b);
    if (b.awoken_) Guard(&b, "OnDestroy", [&] { b.OnDestroy(); });
    // Repeated because OnDisable or OnDestroy could have enabled the component again and so listed
    // it.
    Unlist(b);
    b.MarkDead();
    auto& comps = go.components_;
    // Looked up only now, since the hooks above may have added or removed components.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& c) { return c.get() == &b; });
    if (it != comps.end()) comps.erase(it);
}

// Removes the scene roots not marked by DontDestroyOnLoad in one batch; detached templates stay.
// Systems are told afterwards, when the old objects are gone.
void Engine::ClearScene() {
    std::vector<GameObject*> doomed;
    for (Transform* t : sceneRoots_)
        if (!t->owner_->dontDestroyOnLoad_) doomed.push_back(t->owner_);
    RemoveTrees(doomed);
    for (EngineSystem* s : Systems()) s->OnSceneCleared();
}

// ---- Look-ups ----------------------------------------------------------------

GameObject* Engine::Find(const std::string& nameOrPath) const {
    // Anything with a slash is taken as a path from a scene root, so Car/Wheel is looked up as
    // /Car/Wheel. Unlike FindByPath, this method returns active objects only.
    if (nameOrPath.find('/') != std::string::npos) {
        GameObject* go = FindByPath(nameOrPath.front() == '/' ? nameOrPath : "/" + nameOrPath);
        return go && go->activeInHierarchy_ ? go : nullptr;
    }
    // Depth first in hierarchy order, so of several objects with the name the first one from the
    // top wins.
    std::vector<Transform*> stack(sceneRoots_.rbegin(), sceneRoots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->owner_->activeInHierarchy_) continue;
        if (t->owner_->name == nameOrPath) return t->owner_;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// For /Car/Wheel/Hub the second slash is at 4: the root name is Car, and Wheel/Hub is left for the
// search below it. Inactive objects are found as well.
GameObject* Engine::FindByPath(const std::string& path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    const std::size_t slash = path.find('/', 1);
    const std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (Transform* r : sceneRoots_) {
        if (r->owner_->name != rootName) continue;
        if (slash == std::string::npos) return r->owner_;
        // Root names need not be unique: if the rest of the path is missing under this root, the
        // next one of that name is tried.
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->owner_;
    }
    return nullptr;
}

// Gathers every match to return the first, so it always walks the whole active scene.
GameObject* Engine::FindWithTag(const std::string& tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Results are in hierarchy order, a parent before its children; an inactive object hides its whole
// subtree.
std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    std::vector<Transform*> stack(sceneRoots_.rbegin(), sceneRoots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->owner_->activeInHierarchy_) continue;
        if (t->owner_->tag == tag) out.push_back(t->owner_);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// ---- Hook lists --------------------------------------------------------------

namespace {
constexpr std::size_t kHookFetchAhead = 32;
}

// Keeps items sorted by priority, then creation order. During a pass an insertion would shift the
// entries RunHook is indexing, so the newcomer waits in pending and gets its first call in the
// next pass.
void Engine::ListAdd(HookList& list, Behaviour& b) {
    const HookEntry e{b.type_->priority, b.seq_, &b};
    if (list.iterating) {
        list.pending.push_back(e);
        return;
    }
    auto it = std::upper_bound(list.items.begin(), list.items.end(), e);
    list.items.insert(it, e);
}

// Empties the slot instead of erasing it, which keeps the indices of a running pass valid.
void Engine::ListRemove(HookList& list, Behaviour& b) {
    const HookEntry e{b.type_->priority, b.seq_, &b};
    // The hole a earlier removal left keeps its place and key: a component
    // switched off, on and off again between two passes sits after it.
    for (auto it = std::lower_bound(list.items.begin(), list.items.end(), e);
         it != list.items.end() && it->priority == e.priority && it->seq == e.seq; ++it) {
        if (it->b == &b) {
            it->b = nullptr;
            ++list.holes;
            return;
        }
    }
    // Not among the items, so it was added during the current pass and still waits in pending;
    // nothing indexes that list, so it can be erased.
    auto p = std::find_if(list.pending.begin(), list.pending.end(), [&](const HookEntry& x) { return x.b == &b; });
    if (p != list.pending.end()) list.pending.erase(p);
}

// Enters the component in each list whose hook is not known to be missing. The listed_ bits
// prevent a second entry and tell Unlist where to look.
void Engine::List(Behaviour& b) {
    if (!(b.missingHooks_ & Behaviour::kUpdate) && !(b.listed_ & Behaviour::kUpdate)) {
        ListAdd(updates_, b);
        b.listed_ |= Behaviour::kUpdate;
    }
    if (!(b.missingHooks_ & Behaviour::kFixedUpdate) && !(b.listed_ & Behaviour::kFixedUpdate)) {
        ListAdd(fixedUpdates_, b);
        b.listed_ |= Behaviour::kFixedUpdate;
    }
    if (!(b.missingHooks_ & Behaviour::kLateUpdate) && !(b.listed_ & Behaviour::kLateUpdate)) {
        ListAdd(lateUpdates_, b);
        b.listed_ |= Behaviour::kLateUpdate;
    }
}

void Engine::Unlist(Behaviour& b) {
    if (b.listed_ & Behaviour::kUpdate) ListRemove(updates_, b);
    if (b.listed_ & Behaviour::kFixedUpdate) ListRemove(fixedUpdates_, b);
    if (b.listed_ & Behaviour::kLateUpdate) ListRemove(lateUpdates_, b);
    b.listed_ = 0;
}

void Engine::RunHook(HookList& list, Hook hook) {
    // Merge what was added during the previous pass, drop holes.
    if (!list.pending.empty() || list.holes > list.items.size() / 4) {
        // Without pending entries the sweep waits until more than a quarter are holes: with 100
        // entries, the 26th triggers it. This moves entries, so it has to happen before the pass
        // begins.
        std::erase_if(list.items, [](const HookEntry& e) { return e.b == nullptr; });
        list.holes = 0;
        for (const HookEntry& e : list.pending) {
            auto it = std::upper_bound(list.items.begin(), list.items.end(), e);
            list.items.insert(it, e);
        }
        list.pending.clear();
    }
    list.iterating = true;
    const std::uint8_t bit = hook == Hook::Update ? Behaviour::kUpdate
                             : hook == Hook::FixedUpdate ? Behaviour::kFixedUpdate
                                                         : Behaviour::kLateUpdate;
    const char* name = hook == Hook::Update ? "Update" : hook == Hook::FixedUpdate ? "FixedUpdate" : "LateUpdate";
    // The count cannot change during the pass, because additions go to pending and removals leave
    // holes.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Components live wherever they were made; in a scene of many, the
        // next ones are fetched while this one runs (its vtable pointer and
        // its first fields of its own sit in two neighbouring lines).
        if (i + kHookFetchAhead < n) {
            if (const Behaviour* ahead = list.items[i + kHookFetchAhead].b) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        Behaviour* b = list.items[i].b;
        if (!b) continue;
        // Caught for each component, so one that throws does not keep the rest from their call.
        try {
            switch (hook) {
                case Hook::Update: b->Update(); break;
                case Hook::FixedUpdate: b->FixedUpdate(); break;
                case Hook::LateUpdate: b->LateUpdate(); break;
            }
        } catch (const std::exception& e) {
            ReportHookError(b, name, e.what());
        } catch (...) {
            ReportHookError(b, name, "unknown exception");
        }
        // Behaviour's own version of a hook sets this bit, so the first call shows whether a
        // component overrides it. An override must therefore not call the base version, or it
        // would be dropped after one call. The slot is compared because the hook may have unlisted
        // its component, and that hole is already counted.
        if ((b->missingHooks_ & bit) && list.items[i].b == b) {
            // Not overridden: never call it again.
            list.items[i].b = nullptr;
            ++list.holes;
            b->listed_ &= static_cast<std::uint8_t>(~bit);
        }
    }
    list.iterating = false;
}

void Engine::RunStarts() {
    // Starts follow the per-type priority like every other phase; equal
    // priorities keep the order the components became ready in.
    std::stable_sort(pendingStart_.begin(), pendingStart_.end(), [](const auto& a, const auto& b) {
        // For a dead component only the life token may be read; its priority counts as 0, and the
        // loop below skips it.
        const int pa = a.second->alive ? a.first->type_->priority : 0;
        const int pb = b.second->alive ? b.first->type_->priority : 0;
        return pa < pb;
    });
    // Components enabled during a Start begin in the same pass, after those queued before it.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // Taken by value: a Start that enables other components makes the vector grow, which would
        // invalidate a reference into it.
        auto [b, life] = pendingStart_[i];
        if (!life->alive) continue;
        // Cleared before the next check, so a component disabled before its Start is queued again
        // when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;
        b->started_ = true;
        Guard(b, "Start", [b = b] { b->Start(); });
        // Listed only now, so its first Update comes in this same frame but its first FixedUpdate
        // in a later one, as fixed steps have already run.
        if (b->live_ && b->alive()) List(*b);
    }
    pendingStart_.clear();
}

// ---- The frame -----------------------------------------------------------------

void Engine::Step(float realDeltaTime) {
    if (realDeltaTime < 0) realDeltaTime = 0;
    TimeState& t = time_;
    // Limits what a long stall does to the game: with a maximum of 0.1, a frame of 2 seconds moves
    // game time by 0.1 at time scale 1, while realtimeSinceStartup gets the full 2.
    const float clamped = std::min(realDeltaTime, t.maximumDeltaTime);
    ++t.frameCount;
    log_.SetFrame(t.frameCount);
    t.realtimeSinceStartup += realDeltaTime;
    t.unscaledDeltaTime = clamped;
    t.unscaledTime += clamped;
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;

    // 1. Input.
    for (EngineSystem* s : Systems()) s->OnInput();

    // 2. Fixed steps.
    fixedAccumulator_ += t.deltaTime;
    const double step = t.fixedDeltaTime;
    int guard = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is kept for later frames.
    // The small tolerance stops rounding from delaying a step that is due. At time scale 0 nothing
    // accumulates.
    while (fixedAccumulator_ + 1e-9 >= step && guard++ < 64) {
        fixedAccumulator_ -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        RunHook(fixedUpdates_, Hook::FixedUpdate);
        // Systems step after the FixedUpdate hooks and so work with what those have just changed;
        // routines waiting on fixed steps come last.
        for (EngineSystem* s : Systems()) s->OnFixedStep(static_cast<float>(step));
        scheduler_.AdvanceFixedStepCount();
        scheduler_.RunFixedStep();
        t.inFixedStep = false;
    }
    // A frame that needed 64 steps drops the rest of its backlog, so slow steps cannot pile up
    // ever more work for later frames.
    if (guard >= 64) fixedAccumulator_ = 0;

    // 3. Start.  4. Update.
    RunStarts();
    RunHook(updates_, Hook::Update);

    // 5. Delayed calls and routines.
    scheduler_.RunDue();

    // 6. Animation and tweens.
    for (EngineSystem* s : Systems()) s->OnAnimate(t.deltaTime, t.unscaledDeltaTime);

    // 7. LateUpdate.
    RunHook(lateUpdates_, Hook::LateUpdate);

    // 8. Removals, then a pending scene switch.
    ProcessRemovals();
    // Runs between two removals: systems find queued objects already gone, and what they queue
    // themselves is gone before rendering.
    for (EngineSystem* s : Systems()) s->OnEndOfFrame();
    ProcessRemovals();

    // 9. Render.
    for (EngineSystem* s : Systems()) s->OnRender();
}

// A quit request is looked at between frames, so the frame that made it is completed.
void Engine::RunFrames(int frames, float realDeltaTime) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(realDeltaTime);
}

void Engine::RunSeconds(float seconds, float realDeltaTime) {
    // Without progress of the clock the loop below would never end.
    if (realDeltaTime <= 0) return;
    // Measured on the real-time clock, which ignores the clamp and the time scale. One second in
    // frames of 0.25 takes four; the small margin keeps rounding from adding a fifth.
    const double end = time_.realtimeSinceStartup + seconds - 1e-9;
    while (time_.realtimeSinceStartup < end && !quitRequested_) Step(realDeltaTime);
}

// Accepts null, for work that belongs to no component, and a component not yet attached to an
// object, whose path shows as a question mark.
std::string Engine::Describe(const Behaviour* b) {
    if (!b) return "(engine)";
    const std::string path = b->gameObject_ ? b->gameObject_->Path() : "?";
    return b->typeName() + " on " + path;
}

// Only logs, so the caller can go on with the next component.
void Engine::ReportHookError(const Behaviour* b, const char* hook, const std::string& what) {
    std::string objectPath = b && b->gameObject_ ? b->gameObject_->Path() : "?";
    std::string component = b ? b->typeName() : "?";
    log_.Error("exception in " + std::string(hook) + " of " + component + " on " + objectPath + ": " + what);
}

}  // namespace platform
