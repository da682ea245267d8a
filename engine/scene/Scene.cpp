// SPDX-License-Identifier: MIT
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic because AsyncSceneLoad builds scenes on a worker thread while others may be built
// elsewhere. The increment comes before the read, so the first scene gets serial 1.
std::atomic<uint64_t> lastSerial{0};
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), serial_(++lastSerial) {}

// All roots are deactivated before the first OnDestroy is called. The objects are then freed
// explicitly while invoker_ and routines_ still exist; as members declared after roots_, those
// would otherwise be gone first.
Scene::~Scene() {
    // Tear down like a destroy of every root, so components release what they hold.
    if (live_) {
        for (auto& r : roots_) r->RefreshActive(false);
        for (auto& r : roots_) CallDestroy(r.get());
    }
    roots_.clear();
}

// Takes ownership of a tree that must not be null. The raw pointer stays valid when roots_
// reallocates, since only the owning pointers move.
GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject* r = root.get();
    bool sameScene = r->scene_ == this;
    // A tree coming from another live scene is deactivated while scene_ still names that scene,
    // before SetSceneRecursive changes it.
    if (!sameScene && r->scene_ && r->scene_->IsLive()) r->RefreshActive(false);
    r->parent_ = nullptr;
    roots_.push_back(std::move(root));
    if (!sameScene) {
        r->ClearActiveFlags();
        r->SetSceneRecursive(this);
    }
    r->RefreshActive(true);
    return r;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    if (parent) return parent->AttachChild(std::move(obj));
    return AddRoot(std::move(obj));
}

// Splits off the first path part to match against the roots, then walks the remainder depth first:
// "LevelParent/Ball/trail" gives "LevelParent" and "Ball/trail". The first full match in root and
// child order wins.
GameObject* Scene::FindImpl(std::string_view path, bool activeOnly) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Same-named siblings are all tried, so a hidden one does not shadow a shown one.
    struct Search {
        bool activeOnly;
        GameObject* Walk(GameObject* at, std::string_view rest) const {
            if (rest.empty()) return at;
            size_t s = rest.find('/');
            std::string_view part = rest.substr(0, s);
            std::string_view more =
                s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
            // Empty parts are skipped, so "A//B" finds the same object as "A/B", and "A/" finds A.
            if (part.empty()) return Walk(at, more);
            for (size_t i = 0; i < at->ChildCount(); ++i) {
                GameObject* ch = at->Child(i);
                if (ch->name() != part || (activeOnly && !ch->activeInHierarchy())) continue;
                // A dead end goes on to the next sibling: of two children named "Ball" where only
                // the second has a "trail", "Ball/trail" is still found.
                if (GameObject* hit = Walk(ch, more)) return hit;
            }
            return nullptr;
        }
    } search{activeOnly};
    for (const auto& r : roots_) {
        if (r->name() != first || (activeOnly && !r->activeInHierarchy())) continue;
        if (GameObject* hit = search.Walk(r.get(), rest)) return hit;
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const { return FindImpl(path, true); }
GameObject* Scene::FindAny(std::string_view path) const { return FindImpl(path, false); }

void Scene::Activate() {
    if (live_) return;
    live_ = true;
    // The size is read again each time round because an Awake may add roots. Such a root is
    // visited here as well, and the awoken_ and enabledCalled_ flags keep its components from
    // being called twice.
    for (size_t i = 0; i < roots_.size(); ++i) {
        GameObject* r = roots_[i].get();
        r->ClearActiveFlags();
        r->RefreshActive(true);
    }
}

// Awake runs once in a component's life, even when the component is disabled; OnEnable runs on
// each change to enabled and shown. A destroyed component is never brought back.
void Scene::ComponentActivated(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!c->owner_->activeInHierarchy()) return;  // Awake hid its own object
    }
    if (!c->enabled_ || c->enabledCalled_) return;
    // The flag, list slot and counters are set before OnEnable, so a component that disables
    // itself inside that call is taken out again correctly by ComponentDeactivated.
    c->enabledCalled_ = true;
    c->liveIndex_ = static_cast<int>(liveList_.size());
    liveList_.push_back(c);
    ++liveCount_;
    if (!c->started_) ++unstarted_;
    c->OnEnable();
}

// Acts only after a matching activation, so each OnDisable pairs with an earlier entry into the
// live list.
void Scene::ComponentDeactivated(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    if (c->liveIndex_ >= 0) {
        // The slot is nulled, not erased, so a pass running over liveList_ keeps its indices.
        // CompactLive closes the holes later.
        liveList_[static_cast<size_t>(c->liveIndex_)] = nullptr;
        c->liveIndex_ = -1;
        liveHoles_ = true;
        --liveCount_;
        // A component disabled before its Start leaves the count and is counted again when it is
        // next enabled.
        if (!c->started_) --unstarted_;
    }
    c->OnDisable();
}

void Scene::RunPendingStarts() {
    // Starts may enable more components; they are started in the same loop.
    for (size_t i = 0; unstarted_ > 0 && i < liveList_.size(); ++i) {
        Component* c = liveList_[i];
        if (!c || c->started_) continue;
        // Marked and counted before the call: if Start disables its own component,
        // ComponentDeactivated sees started_ and does not lower unstarted_ a second time, which
        // would wrap the unsigned counter.
        c->started_ = true;
        --unstarted_;
        c->Start();
    }
}

void Scene::FixedUpdate() {
    size_t n = liveList_.size();  // components enabled during the pass wait for the next
    // During the pass the list only grows or gains null slots, so the size taken above stays a
    // valid bound. Components whose Start has not run yet are skipped.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = liveList_[i]; c && c->started_) c->FixedUpdate();
}

void Scene::Update() {
    size_t n = liveList_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = liveList_[i]; c && c->started_) c->Update();
}

// Unlike the update passes, this also reaches live components that have not started.
void Scene::ApplicationQuit() {
    size_t n = liveList_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = liveList_[i]) c->OnApplicationQuit();
}

void Scene::RunDelayedCalls(double gameTime) { invoker_.Run(gameTime); }

void Scene::RunRoutines(uint64_t frame, double gameTime) { routines_.Run(frame, gameTime); }

// Only marks and queues; FlushDestroyed does the work. Null and repeated requests are ignored, so
// an object enters the queue once.
void Scene::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyQueue_.push_back(object);
}

void Scene::CallDestroy(GameObject* object) {
    for (auto& c : object->components_) {
        if (c->destroyed_) continue;
        // Set before any callback, so a repeated visit skips the component and ComponentActivated
        // refuses it. Its delayed calls and routines are dropped before OnDestroy, which runs only
        // if Awake did.
        c->destroyed_ = true;
        invoker_.CancelAll(c.get());
        routines_.StopAll(c.get());
        if (c->awoken_) c->OnDestroy();
    }
    for (auto& ch : object->children_) CallDestroy(ch.get());
}

void Scene::DestroyNow(GameObject* object) {
    if (live_) object->RefreshActive(false);
    CallDestroy(object);
    // Comes after the OnDestroy calls, which may have queued objects of this same subtree. Left in
    // the queue, those pointers would dangle once the subtree is freed below.
    ForgetQueued(object);
    if (object->parent_) {
        object->parent_->DetachChild(object);  // the returned owner deletes it here
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(),
                               [object](const auto& r) { return r.get() == object; });
        if (it != roots_.end()) roots_.erase(it);
    }
}

void Scene::ForgetQueued(GameObject* object) {
    std::erase(destroyQueue_, object);
    for (auto& ch : object->children_) ForgetQueued(ch.get());
}

void Scene::FlushDestroyed() {
    // Destroying may queue more (OnDestroy of one object destroying another).
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        // The swap empties the queue, so requests made by the callbacks collect there and are
        // handled in the next round of the outer loop.
        batch.swap(destroyQueue_);
        // An object whose ancestor is also going is taken with it.
        std::vector<GameObject*> tops;
        for (GameObject* o : batch) {
            bool underAnother = false;
            // With both LevelParent and LevelParent/Ball in the batch, only LevelParent is kept;
            // destroying Ball separately would touch an object already freed with its parent. The
            // flag is tested first to spare most searches of the batch.
            for (GameObject* p = o->parent_; p && !underAnother; p = p->parent_)
                underAnother =
                    p->pendingDestroy_ && std::find(batch.begin(), batch.end(), p) != batch.end();
            if (!underAnother) tops.push_back(o);
        }
        for (GameObject* o : tops) DestroyNow(o);
    }
    if (liveHoles_) CompactLive();
}

// Closes the holes while keeping call order, and renumbers each component so that
// ComponentDeactivated clears the right slot: [A, null, B] becomes [A, B] and B's index goes from
// 2 to 1.
void Scene::CompactLive() {
    size_t w = 0;
    for (size_t r = 0; r < liveList_.size(); ++r) {
        Component* c = liveList_[r];
        if (!c) continue;
        c->liveIndex_ = static_cast<int>(w);
        liveList_[w++] = c;
    }
    liveList_.resize(w);
    liveHoles_ = false;
}

}  // namespace engine
