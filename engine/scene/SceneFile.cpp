// SPDX-License-Identifier: MIT
#include "engine/scene/SceneFile.h"

#include <set>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Beside.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Each object level takes two JSON levels (the object and its "children" list), so this allows
// scenes about 250 objects deep: far beyond any designer's, and well inside the stack of the
// recursive builder, even under the sanitizers.
constexpr int kMaxJsonDepth = 512;
// The game's own scene is a few hundred KiB.
constexpr std::size_t kMaxSceneBytes = 64u << 20;
// Object paths in messages keep their last characters; that is where the problem is.
constexpr std::size_t kPathChars = 160;

// Where the lists and objects of `text` first nest deeper than `maxDepth`: a byte offset, or
// npos. Run before parsing, so neither the parser nor the builder ever recurses that deep.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // A single scan that tracks only brackets and strings. With maxDepth 2, the text "[[[" returns
    // 2, the zero-based offset of the third bracket. Malformed text is not diagnosed here; that is
    // left to the parser.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside strings are text and do not count as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// A path of 200 bytes loses its first 40 and gets "..." in front. The cut counts bytes, before
// Printable is applied.
std::string PathText(const std::string& path) {
    if (path.size() <= kPathChars) return Printable(path);
    return "..." + Printable(std::string_view(path).substr(path.size() - kPathChars));
}

// The JSON library's own message names the position; the input near it is quoted by us, short
// and escaped, rather than the library's token, which can be as long as the file.
std::string JsonError(const json::exception& e, std::string_view text) {
    if (const auto* pe = dynamic_cast<const json::parse_error*>(&e)) {
        // The library counts bytes from 1, so one is subtracted, and 0 maps to the start. The cap
        // covers errors at the end of input, whose position can lie past the last character.
        const std::size_t at = pe->byte > 0 ? std::min<std::size_t>(pe->byte - 1, text.size()) : 0;
        // The excerpt starts up to 20 bytes before the error to show what led to it: byte 51 gives
        // offset 50 and an excerpt from 30.
        const std::size_t from = at >= 20 ? at - 20 : 0;
        return "not valid JSON at byte " + std::to_string(pe->byte) + ", near " +
               Excerpt(text.substr(from));
    }
    // out_of_range: a number the library cannot hold, such as 1e400.
    std::string what = e.what();
    // Library messages begin with a bracketed tag such as "[json.exception.out_of_range.406] ";
    // everything up to and including "] " is dropped.
    if (const std::size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
    return "not usable JSON: " + Excerpt(what);
}

// Turns JSON objects into detached GameObject trees. One instance serves all the top-level objects
// of a scene, collecting the first error and the component types in use, which ParseScene reads
// afterwards. It holds references, so the file label and registry must outlive it.
class Builder {
public:
    Builder(const std::string& file, const ComponentRegistry& registry)
        : file_(file), registry_(registry) {}

    // Keeps only the first message, so a failure reported deep in the tree is not replaced on the
    // way out. It returns false so that bool callers can write "return Fail(...)". A result reads
    // like "scenes/main.json: LevelParent/Ball: components must be a list".
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty())
            error_ = file_ + ": " + (where.empty() ? "" : PathText(where) + ": ") + what;
        return false;
    }

    // Builds one object and its subtree; `parentPath` names it in messages.
    std::unique_ptr<GameObject> Object(const json& j, const std::string& parentPath) {
        if (!j.is_object()) {
            Fail(parentPath, "an object must be a JSON object");
            return nullptr;
        }
        // Until the name is known, problems are reported under the parent's path, which is empty
        // for a root object.
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            Fail(parentPath, "an object without a name");
            return nullptr;
        }
        std::string name = nameIt->get<std::string>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Scene::Find splits paths at '/', so an object with one in its name could never be
        // reached by path.
        if (name.find('/') != std::string::npos) {
            Fail(path, "an object name cannot contain '/'");
            return nullptr;
        }
        auto obj = std::make_unique<GameObject>(name);
        // The library's default object type keeps keys sorted, so properties are applied
        // alphabetically whatever their order in the file: "active" first, then "children", then
        // "components", and the transform values last.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            std::string why;
            if (key == "name") continue;
            if (key == "active") {
                bool a = true;
                // Each value is read into a local first and applied only if it has the right type;
                // otherwise the reason in why goes into the message. The same pattern serves the
                // transform properties below.
                if (!ReadJson(*it, a, why)) return Bad(path, "active: " + why);
                obj->SetActive(a);
            } else if (key == "position") {
                Vector3 v;
                if (!ReadJson(*it, v, why)) return Bad(path, "position: " + why);
                obj->transform().SetLocalPosition(v);
            } else if (key == "rotation") {
                Vector3 v;
                if (!ReadJson(*it, v, why)) return Bad(path, "rotation: " + why);
                obj->transform().SetLocalEulerAngles(v);
            } else if (key == "scale") {
                Vector3 v;
                if (!ReadJson(*it, v, why)) return Bad(path, "scale: " + why);
                obj->transform().SetLocalScale(v);
            } else if (key == "components") {
                if (!it->is_array()) return Bad(path, "components must be a list");
                for (const auto& cj : *it)
                    if (!AddComponent(*obj, cj, path)) return nullptr;
            } else if (key == "children") {
                if (!it->is_array()) return Bad(path, "children must be a list");
                for (const auto& ch : *it) {
                    // Recursion is bounded by the depth check that ParseScene makes before
                    // parsing. When a child fails, the null travels up through each level and the
                    // partly built objects are freed by their unique_ptr owners.
                    auto child = Object(ch, path);
                    if (!child) return nullptr;
                    obj->AttachChild(std::move(child));
                }
            } else if (key == "comment") {
                // Free text for the designer.
            } else {
                // Unknown keys stop the load, so a misspelt property is reported and not silently
                // ignored.
                return Bad(path, "unknown property " + Excerpt(key));
            }
        }
        return obj;
    }

    // The counterpart of Fail for functions that return an object: it records the message and
    // yields null.
    std::unique_ptr<GameObject> Bad(const std::string& path, const std::string& what) {
        Fail(path, what);
        return nullptr;
    }

    // Fields are set while the component is still on its own, and it joins the object only when
    // all of them were accepted. On failure it is freed with the local owner.
    bool AddComponent(GameObject& obj, const json& cj, const std::string& path) {
        if (!cj.is_object()) return Fail(path, "a component must be a JSON object");
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string())
            return Fail(path, "a component without a \"type\"");
        std::string type = typeIt->get<std::string>();
        const ComponentTypeInfo* info = registry_.Find(type);
        if (!info) return Fail(path, "unknown component type " + Excerpt(type));
        std::unique_ptr<Component> c = registry_.Make(type);
        bool enabled = true;
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            // This flag belongs to every component and is not looked up among the type's fields.
            // It is remembered here and applied once the component has been attached, with true as
            // the default.
            if (key == "enabled") {
                std::string why;
                if (!ReadJson(*it, enabled, why)) return Fail(path, type + ".enabled: " + why);
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            std::string why;
            // Keys that are not listed fields go to the type's setOther, if it has one. True means
            // the key was taken; false with a reason reports that reason; false without one falls
            // through to the "has no field" message.
            if (!f && info->setOther) {
                if (info->setOther(*c, key, *it, why)) continue;
                if (!why.empty()) return Fail(path, type + "." + key + ": " + why);
            }
            // A field that exists but is not settable gets the same message as one that does not
            // exist.
            if (!f || !f->settable)
                return Fail(path, "component '" + type + "' has no field " + Excerpt(key));
            if (!f->set(*c, *it, why)) return Fail(path, type + "." + key + ": " + why);
        }
        // Ownership moves to the object here, so the returned raw pointer is used from now on.
        Component* added = obj.AddComponent(std::move(c));
        added->SetEnabled(enabled);
        // A set, so a type used by many components has its required paths checked only once.
        usedTypes_.insert(info);
        return true;
    }

    const std::string& error() const { return error_; }
    const std::set<const ComponentTypeInfo*>& usedTypes() const { return usedTypes_; }

private:
    const std::string& file_;
    const ComponentRegistry& registry_;
    std::string error_;
    std::set<const ComponentTypeInfo*> usedTypes_;
};

// Checks one path, and the component on it if one is asked for. On failure it fills error and
// returns false; who names the party that depends on the path.
bool CheckRequired(const Scene& scene, const RequiredPath& need, const std::string& who,
                   const std::string& file, const ComponentRegistry& registry, std::string& error) {
    const std::string& path = need.path;
    const GameObject* o = scene.Find(path);
    if (!o) {
        // The first search saw only shown objects. Searching again without that limit tells an
        // object that is merely hidden from one that is absent, so the message points to the right
        // remedy.
        if (scene.FindAny(path))
            error = file + ": " + PathText(path) + ": must be shown at start-up (" + who +
                    " looks it up)";
        else
            error = file + ": " + PathText(path) + ": missing (" + who + " looks it up)";
        return false;
    }
    if (!need.component) return true;
    for (size_t i = 0; i < o->ComponentCount(); ++i)
        if (std::type_index(typeid(*o->ComponentAt(i))) == *need.component) return true;
    // An unregistered type falls back to the name from typeid, whose spelling depends on the
    // compiler.
    const ComponentTypeInfo* type = registry.FindByType(*need.component);
    error = file + ": " + PathText(path) + ": has no " +
            (type ? type->name : need.component->name()) + " (" + who + " looks it up)";
    return false;
}

}  // namespace

// Runs in stages that each return at the first problem: nesting depth, syntax, top-level keys,
// objects, then required paths. Until the end the scene is held by a local owner, so an early
// return frees it and leaves out.scene null.
SceneLoadResult ParseScene(const std::string& text, const std::string& sceneName,
                           const std::string& fileLabel, const ComponentRegistry& registry) {
    SceneLoadResult out;
    if (const std::size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
        // The offset is raised by one so that this position counts from 1, like those in the
        // parser's messages.
        out.error = fileLabel + ": lists and objects nest more than " +
                    std::to_string(kMaxJsonDepth) + " deep (at byte " + std::to_string(at + 1) +
                    ")";
        return out;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        out.error = fileLabel + ": " + JsonError(e, text);
        return out;
    }
    if (!doc.is_object()) {
        out.error = fileLabel + ": a scene file must hold a JSON object";
        return out;
    }
    // Checked before anything is built, so a misspelt key such as "require" is an error and not a
    // silently skipped check.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "requires" && it.key() != "comment") {
            out.error = fileLabel + ": unknown top-level property " + Excerpt(it.key());
            return out;
        }
    }
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) {
        out.error = fileLabel + ": a scene file needs an \"objects\" list";
        return out;
    }
    auto scene = std::make_unique<Scene>(sceneName);
    Builder b(fileLabel, registry);
    // An empty list is accepted and gives a scene without roots.
    for (const auto& oj : *objs) {
        auto obj = b.Object(oj, "");
        if (!obj) {
            out.error = b.error();
            return out;
        }
        scene->AddRoot(std::move(obj));
    }
    std::string error;
    // Done only after every root has been added, because a component may require an object that
    // comes later in the file or in another tree.
    for (const ComponentTypeInfo* t : b.usedTypes())
        for (const auto& p : t->requiredPaths)
            if (!CheckRequired(*scene, p, t->name, fileLabel, registry, error)) {
                out.error = error;
                return out;
            }
    if (auto req = doc.find("requires"); req != doc.end()) {
        if (!req->is_array()) {
            out.error = fileLabel + ": \"requires\" must be a list of paths";
            return out;
        }
        for (const auto& p : *req) {
            if (!p.is_string()) {
                out.error = fileLabel + ": \"requires\" must be a list of paths";
                return out;
            }
            // Paths listed by the scene itself name no component, so the object only has to exist
            // and be shown.
            if (!CheckRequired(*scene, {p.get<std::string>(), std::nullopt}, "the scene", fileLabel,
                               registry, error)) {
                out.error = error;
                return out;
            }
        }
    }
    out.scene = std::move(scene);
    return out;
}

// The path also serves as the file label in messages. The size limit of 64 MiB is handed to the
// reader, and its failure is reported in the same form as a parse failure.
SceneLoadResult LoadSceneFile(const std::string& path, const std::string& sceneName,
                              const ComponentRegistry& registry) {
    std::string text, why;
    if (!ReadFileBytes(path, kMaxSceneBytes, text, why)) {
        SceneLoadResult out;
        out.error = path + ": " + why;
        return out;
    }
    return ParseScene(text, sceneName, path, registry);
}

AsyncSceneLoad::AsyncSceneLoad(std::string path, std::string sceneName,
                               const ComponentRegistry& registry)
    : sceneName_(std::move(sceneName)) {
    // The worker uses this object and a reference to the registry, so the registry must outlive
    // the load. The path is moved into the closure, and sceneName_ is already set when the worker
    // starts.
    StartBeside(worker_, [this, path = std::move(path), &registry]() mutable {
        Work(std::move(path), &registry);
    });
}

// Waits for the worker, which still writes to members of this object. Destroying a load in
// progress therefore blocks until it has finished; there is no cancelling.
AsyncSceneLoad::~AsyncSceneLoad() {
    if (worker_.joinable()) worker_.join();
}

void AsyncSceneLoad::Work(std::string path, const ComponentRegistry* registry) {
    progress_ = 0.1f;
    SceneLoadResult r = LoadSceneFile(path, sceneName_, *registry);
    // Noted before the move below, which leaves r.scene null.
    const bool built = r.scene != nullptr;
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(r);
    }
    // A failed load never reads as ready: its progress stays where it was, and Failed() says why.
    if (!built) {
        failed_ = true;
        return;
    }
    progress_ = 0.9f;
    // Set last, so whoever sees it true also finds the result stored and the progress at 0.9.
    built_ = true;
}

// Meant to be polled: it returns null without blocking until the scene is built and allowed.
// Ownership passes to the caller, so a later call returns null.
std::unique_ptr<Scene> AsyncSceneLoad::TakeIfReady() {
    if (!built_ || !allowSceneActivation || failed_) return nullptr;
    // The worker is at its very end once built_ is true, so this wait is short. After it, Work can
    // no longer write progress_ over the value set by MarkActivated.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    return std::move(result_.scene);
}

// Ignores allowSceneActivation, since it serves the time when activation is held back. Ownership
// stays here, so the caller must not delete the scene.
Scene* AsyncSceneLoad::HeldScene() {
    if (!built_ || failed_) return nullptr;
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    return result_.scene.get();
}

// Returns at once if the worker was already joined. The outcome is then read through Failed(),
// TakeIfReady() or HeldScene().
void AsyncSceneLoad::WaitUntilBuilt() {
    if (worker_.joinable()) worker_.join();
}

// Returns a copy made under the lock, since the worker may be storing the result at that moment.
// The text is empty while loading and after success.
std::string AsyncSceneLoad::Error() const {
    std::lock_guard lock(mutex_);
    return result_.error;
}

}  // namespace engine
