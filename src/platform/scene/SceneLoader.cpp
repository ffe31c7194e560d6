/*
 * Builds object trees from JSON scene and template files, outside the running scene and in steps
 * of limited size. A SceneBuilder parses the file, counts what it would make, then builds objects
 * from a stack and last runs the deferred reference fixups. Faults are collected along the way,
 * and a single one makes Finish destroy the whole tree, so callers get a complete tree or none. A
 * copied template is loaded through Assets by a nested builder on the same thread, and parsed
 * files are shared between those builders. TakeRoots must be called before the builder dies, or
 * its objects go with it.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonText.h"
#include "platform/core/Registry.h"
#include "platform/render/Model.h"

namespace platform {

namespace {

constexpr int kMaxLayer = 31;

// Reference paths are split at '/', so a name containing one could not be reached by ResolvePath.
bool IsObjectName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }

int CountTree(const Transform& t) {
    int n = 1;
    for (const Transform* c : t.children()) n += CountTree(*c);
    return n;
}

// Template files read while counting, handed to the builders that load those
// templates later in the same load, so no file is parsed twice. The
// outermost builder owns them while it steps; templates load inside its step.
thread_local std::unordered_map<std::string, json>* tParsedTemplates = nullptr;

// Counts the objects written out in the JSON: a template copy counts as one, and a model reference
// adds nothing. Used for progress and for the parts of a model; CountNode does the full count
// against the limit.
int CountObjects(const json& node) {
    int n = 1;
    if (node.is_object())
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const json& c : *it) n += CountObjects(c);
    return n;
}

const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "model"};
// BuildOne reports a key that is not listed as unknown, so a new key has to be added here, and to
// kObjectKeys if plain objects may have it too.
const char* const kCopyKeys[] = {"prefab",   "name",     "tag",        "layer",     "active",
                                 "position", "rotation", "scale",      "overrides", "components",
                                 "children", "model"};

template <std::size_t N>
bool Allowed(const char* const (&keys)[N], const std::string& key) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

}  // namespace

// The message shows the first fault and how many follow: three faults end in " (and 2 more)". The
// base class is initialised before faults_, so the message is made before the list is moved away.
TemplateError::TemplateError(const std::string& name, std::vector<std::string> faults)
    : AssetError("template '" + name + "' could not be loaded" +
                 (faults.empty() ? std::string() : ": " + faults.front()) +
                 (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : std::string())),
      faults_(std::move(faults)) {}

// ---- What field codecs see while a file loads -------------------------------

class SceneBuilder::Context final : public ReadContext {
public:
    explicit Context(SceneBuilder& builder) : b_(builder) {}
    std::string where;  // the field being read, for faults found later

    // Walks from the roots of this file one name at a time. For "/Tank/Gun" it collects the roots
    // named Tank, requires exactly one, then does the same for Gun among its children. Two
    // siblings with the same name are refused rather than picked by order.
    GameObject& ResolvePath(const std::string& path) override {
        if (path.size() < 2 || path.front() != '/') throw FieldError("reference path '" + path + "' must start with '/'");
        std::vector<std::string> parts;
        std::size_t start = 1;
        // The bound includes path.size() so that a trailing slash is caught: in "/A/" the search
        // goes on at position 3, finds an empty name and throws. For "/A" the next start is 3,
        // past the size of 2, and the loop ends.
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::size_t end = slash == std::string::npos ? path.size() : slash;
            parts.push_back(path.substr(start, end - start));
            if (parts.back().empty()) throw FieldError("reference path '" + path + "' has an empty name");
            start = end + 1;
        }
        std::vector<GameObject*> candidates;
        // Only the objects this builder made are searched; objects of the running scene cannot be
        // reached by a path.
        for (const Ref<GameObject>& r : b_.roots_)
            if (GameObject* go = r.get(); go && go->name == parts[0]) candidates.push_back(go);
        std::string at;
        for (std::size_t i = 0;; ++i) {
            if (candidates.empty()) throw FieldError("no object at " + path);
            if (candidates.size() > 1)
                throw FieldError("path " + path + " is ambiguous: " + std::to_string(candidates.size()) +
                                 " objects named '" + parts[i] + "'" + (at.empty() ? " at the top" : " under " + at));
            GameObject* found = candidates.front();
            if (i + 1 == parts.size()) return *found;
            at += "/" + parts[i];
            candidates.clear();
            for (Transform* c : found->transform().children())
                if (c->gameObject()->name == parts[i + 1]) candidates.push_back(c->gameObject());
        }
    }

    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        try {
            return b_.engine_.System<Assets>().Get(kind, name);
        } catch (const TemplateError& e) {
            // The template's own lines are kept as they are, since they name the file at fault.
            // The FieldError then adds one line for the field that asked for it.
            for (const std::string& f : e.faults()) b_.AddFaultLine(f);
            throw FieldError("template '" + name + "' could not be loaded");
        } catch (const std::exception& e) {
            throw FieldError(e.what());
        }
    }

    // Keeps the place of the field now being read together with the work, because by the time
    // RunFixups calls it the builder has moved on to other fields.
    void Defer(std::function<void()> fixup) override { b_.deferred_.push_back({where, std::move(fixup)}); }

private:
    SceneBuilder& b_;
};

// ---- The builder ---------------------------------------------------------------

SceneBuilder::SceneBuilder(Engine& engine, std::filesystem::path file, std::string shown, Kind kind,
                           std::string defaultRootName)
    : engine_(engine),
      file_(std::move(file)),
      shown_(std::move(shown)),
      kind_(kind),
      defaultRootName_(std::move(defaultRootName)),
      context_(std::make_unique<Context>(*this)) {}

// Destroys what was built but not taken, so a builder can be dropped halfway through a load.
SceneBuilder::~SceneBuilder() { Abandon(); }

// Units are the objects to build plus one for the fixups: with 9 objects, 4 of them built, this
// gives 4 / 10 = 0.4. A model adds only its top-level parts to the total, while nested parts also
// count as done, so the ratio is clamped.
float SceneBuilder::progress() const {
    if (done()) return 1.0f;
    return std::clamp(static_cast<float>(doneUnits_) / static_cast<float>(totalUnits_), 0.0f, 1.0f);
}

// Parsing and counting happen in the first call whatever the budget. Each stack entry then costs
// one, even a template copy of many objects. With 3 objects and a budget of 2, the first call
// builds two; the second builds the last and has 1 left for the fixups. A budget of exactly 3
// leaves the fixups to the next call.
bool SceneBuilder::Step(int objectBudget) {
    // Puts this builder's map in the thread's pointer for the length of one Step. A nested builder
    // finds the pointer set and leaves it alone. The destructor clears it even when an exception
    // passes through, so the pointer cannot outlive the map.
    struct Handoff {
        explicit Handoff(std::unordered_map<std::string, json>& own)
            : outermost(tParsedTemplates == nullptr) {
            if (outermost) tParsedTemplates = &own;
        }
        ~Handoff() {
            if (outermost) tParsedTemplates = nullptr;
        }
        bool outermost;
    } handoff(parsedTemplates_);
    if (stage_ == Stage::Parse) Parse();
    while (stage_ == Stage::Build && objectBudget > 0 && !stack_.empty()) {
        // Taken off the stack before it is built, because BuildOne pushes the object's children
        // onto the same stack and could move the entry in memory.
        Pending p = std::move(stack_.back());
        stack_.pop_back();
        BuildOne(p);
        ++doneUnits_;
        --objectBudget;
        // CountFits works from the files before anything is built; this check goes by the objects
        // really made and stops where the two differ.
        if (objects_ > kMaxObjectsPerFile) {
            Fault("", "more than " + std::to_string(kMaxObjectsPerFile) +
                          " objects (template copies and model parts counted whole); the rest is not built");
            // An empty stack sends the stage on to the fixups and Finish, where the fault just
            // added gets the partial tree destroyed.
            stack_.clear();
        }
    }
    // Also taken at once by a scene with an empty root list, which is valid and loads as no
    // objects.
    if (stage_ == Stage::Build && stack_.empty()) stage_ = Stage::Fixups;
    if (stage_ == Stage::Fixups && objectBudget > 0) {
        RunFixups();
        ++doneUnits_;
        Finish();
    }
    return done();
}

// Hands the roots to the caller, who owns them from then on. Emptying roots_ is what keeps the
// destructor from destroying them. A load that is not ok gives an empty list.
std::vector<GameObject*> SceneBuilder::TakeRoots() {
    std::vector<GameObject*> out;
    if (!ok()) return out;
    for (const Ref<GameObject>& r : roots_)
        if (GameObject* go = r.get()) out.push_back(go);
    roots_.clear();
    return out;
}

// Puts file, place and text together, as in "scenes/Level.json: /Tank/Gun: missing ...". With an
// empty place the text follows the file directly.
void SceneBuilder::Fault(const std::string& where, const std::string& what) {
    AddFaultLine(where.empty() ? shown_ + ": " + what : shown_ + ": " + where + ": " + what);
}

void SceneBuilder::AddFaultLine(const std::string& line) {
    // A broken template used several times reports its faults once.
    if (std::find(faults_.begin(), faults_.end(), line) == faults_.end()) faults_.push_back(line);
}

void SceneBuilder::Parse() {
    // Set before anything else, because Finish may be called further down and its Done has to be
    // the last value.
    stage_ = Stage::Build;
    // Without a map a default-made iterator fills in; the next line tests the pointer first, so
    // that iterator is not compared.
    auto parsed = tParsedTemplates ? tParsedTemplates->find(file_.string()) : decltype(tParsedTemplates->end()){};
    if (tParsedTemplates && parsed != tParsedTemplates->end()) {
        // The document moves into this builder and its entry is erased. Keys match because
        // TemplateSize and the template loader build the path in the same way from the data folder
        // and the name.
        doc_ = std::move(parsed->second);
        tParsedTemplates->erase(parsed);
    } else if (!ReadJsonFile(file_, shown_, doc_, faults_)) {
        Finish();
        return;
    }
    if (kind_ == Kind::Template) {
        // Stack entries point into doc_, so it must stay unchanged until the stack is empty.
        stack_.push_back({&doc_, nullptr, "", "root"});
        totalUnits_ = CountObjects(doc_) + 1;
        if (!CountFits()) Finish();
        return;
    }
    if (!doc_.is_object()) {
        Fault("", "expected an object {\"roots\": [...]}, got " + codec::Shown(doc_));
        Finish();
        return;
    }
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
        if (it.key() != "roots") Fault("", "unknown key '" + it.key() + "'");
    auto roots = doc_.find("roots");
    if (roots == doc_.end() || !roots->is_array()) {
        Fault("", "\"roots\" must be a list of objects");
        Finish();
        return;
    }
    totalUnits_ = 1;
    // Pushed from last to first, since the stack gives back the newest entry first. Root 0 is
    // therefore built with everything below it before root 1 begins, the same order in which
    // CountNode looks for the place of a fault.
    for (std::size_t i = roots->size(); i-- > 0;) {
        stack_.push_back({&(*roots)[i], nullptr, "", "root " + std::to_string(i)});
        totalUnits_ += CountObjects((*roots)[i]);
    }
    if (!CountFits()) Finish();
}

// ---- Counting before building ------------------------------------------------------

namespace {

// Counts stop just past the limit, so sums of huge templates stay in range.
constexpr long long kCountCap = static_cast<long long>(kMaxObjectsPerFile) + 1;
// A capped count is one above the limit, so it still compares as too large although its exact size
// is lost.
long long Capped(long long n) { return std::min(n, kCountCap); }

const std::string* CopiedTemplate(const json& node) {
    if (!node.is_object()) return nullptr;
    auto it = node.find("prefab");
    return it != node.end() && it->is_string() && !it->get_ref<const std::string&>().empty()
               ? &it->get_ref<const std::string&>()
               : nullptr;
}

const json* ChildList(const json& node) {
    if (!node.is_object()) return nullptr;
    auto it = node.find("children");
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

// Parse has checked that "roots" is a list before a scene gets here. The count stops at the first
// object past the limit, so an oversized file gets one fault instead of one for each later object.
bool SceneBuilder::CountFits() {
    long long total = 0;
    bool reported = false;
    if (kind_ == Kind::Template)
        CountNode(doc_, "", total, reported);
    else
        for (const json& root : doc_["roots"]) {
            CountNode(root, "", total, reported);
            if (reported) break;
        }
    return !reported;
}

// Adds the objects of `node` and below (a copy counted whole) to `total` in
// build order; the first object that takes the file past the limit is the
// fault's place.
void SceneBuilder::CountNode(const json& node, const std::string& parentPath, long long& total, bool& reported) {
    const std::string* copied = CopiedTemplate(node);
    // The name is only a label for the fault path. An explicit name wins, then the default name
    // for a template's root, then the copied template's name, and "?" if there is none.
    std::string name = copied ? *copied : "?";
    const auto named = node.is_object() ? node.find("name") : node.end();
    if (node.is_object() && named != node.end() && named->is_string())
        name = named->get<std::string>();
    else if (kind_ == Kind::Template && parentPath.empty())
        name = defaultRootName_;
    const std::string path = parentPath + "/" + name;
    const long long own = copied ? TemplateSize(*copied, 0) : 1;
    // A copy of a 5-object template with a model of 3 parts adds 5 + 3 = 8 here; the children
    // written in this file are added by the calls below.
    total = Capped(total + own + ModelParts(node));
    if (total > kMaxObjectsPerFile) {
        reported = true;
        const std::string made =
            own >= kCountCap ? "more than " + std::to_string(kMaxObjectsPerFile) : std::to_string(own);
        Fault(path, "more than " + std::to_string(kMaxObjectsPerFile) +
                        " objects (template copies and model parts counted whole) from here on" +
                        (copied ? ": the copy of template '" + *copied + "' makes " + made + " by itself"
                                : std::string()) +
                        "; nothing is built");
        return;
    }
    if (const json* children = ChildList(node))
        for (const json& c : *children) {
            CountNode(c, path, total, reported);
            if (reported) return;
        }
}

// Each part is counted with the children nested in it. A missing or broken model counts as 0, so
// that the count does not hide the real fault behind one about size.
long long SceneBuilder::ModelParts(const json& node) {
    if (!node.is_object()) return 0;
    auto it = node.find("model");
    if (it == node.end() || !it->is_string()) return 0;
    try {
        const Model& model = engine_.System<Assets>().Get<Model>("model", it->get<std::string>());
        long long n = 0;
        for (const json& part : model.objects) n = Capped(n + CountObjects(part));
        return n;
    } catch (const std::exception&) {
        return 0;  // the build names the fault
    }
}

// The objects one copy of template `name` makes: the loaded template's, or
// counted in its file without building it. What cannot be counted (a missing
// or broken file, nesting too deep, a template inside itself) counts as one
// object: building it names the fault.
long long SceneBuilder::TemplateSize(const std::string& name, int depth) {
    // Sizes are remembered by name, so a template copied a hundred times is counted once.
    if (auto it = countedSizes_.find(name); it != countedSizes_.end()) return it->second;
    Assets& assets = engine_.System<Assets>();
    long long size = 1;
    if (assets.IsLoaded("prefab", name)) {
        try {
            // A loaded template is counted as the tree it really is, with its nested copies and
            // model parts already built in.
            size = CountTree(assets.Get<GameObject>("prefab", name).transform());
        } catch (const std::exception&) {
        }
    } else if (IsPlainName(name) && depth < kMaxTemplateNesting &&
               std::find(counting_.begin(), counting_.end(), name) == counting_.end()) {
        const std::filesystem::path file = assets.dataDir() / "prefabs" / (name + ".json");
        // During Step this is the map of the outermost builder, so templates loaded later in that
        // step find the documents parsed here.
        std::unordered_map<std::string, json>& parsed = tParsedTemplates ? *tParsedTemplates : parsedTemplates_;
        auto it = parsed.find(file.string());
        // Read faults are dropped at this point, because loading the template during the build
        // reports them with the right path.
        std::vector<std::string> ignored;
        json doc;
        if (it != parsed.end() || ReadJsonFile(file, name, doc, ignored)) {
            if (it == parsed.end()) it = parsed.emplace(file.string(), std::move(doc)).first;
            // Holds the chain of templates now being counted, which ends a cycle. If A has a root
            // and a copy of B, and B a root and a copy of A, the inner A counts as 1, B as 2 and A
            // as 3.
            counting_.push_back(name);
            // Deeper templates may add entries to the map during this call. References into an
            // unordered_map stay valid when it grows, but iterators may not, so `it` is not used
            // afterwards.
            size = CountInFile(it->second, depth + 1);
            counting_.pop_back();
        }
    } else {
        return size;  // not remembered: another way to it may count it whole
    }
    size = Capped(size);
    countedSizes_.emplace(name, size);
    return size;
}

// `depth` is passed to children unchanged: only a template inside a template nests deeper, not an
// object inside an object.
long long SceneBuilder::CountInFile(const json& node, int depth) {
    const std::string* copied = CopiedTemplate(node);
    long long n = Capped((copied ? TemplateSize(*copied, depth) : 1) + ModelParts(node));
    if (const json* children = ChildList(node))
        for (const json& c : *children) {
            // Once past the limit the exact number no longer matters, so the remaining children
            // are not read.
            if (n >= kCountCap) break;
            n = Capped(n + CountInFile(c, depth));
        }
    return n;
}

// Makes one object and pushes its children and model parts for later turns. A bad name, key or
// component is recorded and the rest of the node is still read, so that one load reports as many
// faults as it can.
void SceneBuilder::BuildOne(const Pending& p) {
    const json& node = *p.node;
    // A place for faults when there is no name to show, such as "/Level/<child 2>".
    const std::string unnamed = p.parentPath + "/<" + p.where + ">";
    if (!node.is_object()) {
        Fault(unnamed, "expected an object, got " + codec::Shown(node));
        return;
    }
    // Goes by the key alone, so a node with an invalid "prefab" is still held to the keys of a
    // copy and gets no extra faults for them.
    const bool isCopy = node.contains("prefab");

    std::string name;
    bool named = false;
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string())
            Fault(unnamed, "name: expected a string, got " + codec::Shown(*it));
        else if (!IsObjectName(it->get<std::string>()))
            Fault(unnamed, "name: '" + it->get<std::string>() + "' must be non-empty and contain no '/'");
        else {
            name = it->get<std::string>();
            named = true;
        }
    } else if (kind_ == Kind::Template && !p.parent) {
        // A template file Shot.json whose root has no name gets a root called "Shot". This holds
        // for a root that is itself a copy too: it takes this name and not that of the template it
        // copies.
        name = defaultRootName_;
        named = IsObjectName(name);
    } else if (!isCopy) {
        Fault(unnamed, "missing \"name\"");
    }

    GameObject* go = nullptr;
    std::string path = named ? p.parentPath + "/" + name : unnamed;
    std::string templateName;
    if (isCopy) {
        const json& t = node["prefab"];
        if (!t.is_string() || t.get<std::string>().empty()) {
            Fault(path, "prefab: expected a template name, got " + codec::Shown(t));
        } else {
            templateName = t.get<std::string>();
            // A first path for faults raised while copying. Once the copy exists the path is made
            // again from its real name, as a template's root may be named differently from its
            // file.
            if (!named) path = p.parentPath + "/" + templateName;
            go = CopyTemplate(templateName, p.parent, path);
            if (go) {
                if (named) go->name = name;
                path = p.parentPath + "/" + go->name;
            }
        }
    }
    if (!go) {
        // Without a usable name or template the object still stands in, so that
        // the faults of its components and children are found as well.
        go = engine_.CreateDetached(named ? name : "?");
        if (p.parent) go->transform().SetParent(&p.parent->transform(), false);
        templateName.clear();
        ++objects_;
    }
    if (!p.parent) roots_.emplace_back(go);

    for (auto it = node.begin(); it != node.end(); ++it)
        if (isCopy ? !Allowed(kCopyKeys, it.key()) : !Allowed(kObjectKeys, it.key()))
            Fault(path, "unknown key '" + it.key() + "'" +
                            (!isCopy && it.key() == "overrides" ? " (overrides belong to template copies)" : ""));

    ReadTransform(node, *go, path);
    if (auto it = node.find("components"); it != node.end()) {
        if (it->is_array())
            ReadComponents(*it, *go, path);
        else
            Fault(path, "components: expected a list, got " + codec::Shown(*it));
    }
    // On a plain object the key was already reported as unknown above, so it is not looked at
    // again.
    if (auto it = node.find("overrides"); isCopy && it != node.end()) {
        if (!it->is_object())
            Fault(path, "overrides: expected an object keyed by component type, got " + codec::Shown(*it));
        else if (!templateName.empty())
            ReadOverrides(*it, *go, path, templateName);
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Fault(path, "children: expected a list, got " + codec::Shown(*it));
        } else {
            // Pushed in reverse so that child 0 comes off the stack first and siblings are
            // attached in file order.
            for (std::size_t i = it->size(); i-- > 0;)
                stack_.push_back({&(*it)[i], go, path, "child " + std::to_string(i)});
        }
    }
    // A model's parts come before the object's own children (pushed last, built first).
    if (auto it = node.find("model"); it != node.end()) {
        if (!it->is_string()) {
            Fault(path, "model: expected a model name, got " + codec::Shown(*it));
        } else {
            try {
                // The stack entries below point into this model's part list, so the model has to
                // stay loaded and unchanged until they are built. Parts go through BuildOne like
                // written children and can have children of their own.
                const Model& model = engine_.System<Assets>().Get<Model>("model", it->get<std::string>());
                for (std::size_t i = model.objects.size(); i-- > 0;)
                    stack_.push_back({&model.objects[i], go, path, "part " + std::to_string(i)});
                totalUnits_ += static_cast<int>(model.objects.size());
            } catch (const std::exception& e) {
                Fault(path, std::string("model: ") + e.what());
            }
        }
    }
}

void SceneBuilder::ReadTransform(const json& node, GameObject& go, const std::string& path) {
    // A missing key leaves the object as it is, which is how a template copy keeps the template's
    // values for what the file does not mention. A bad value becomes a fault for its own key, and
    // the other keys are still read.
    auto read = [&](const char* key, auto&& apply) {
        auto it = node.find(key);
        if (it == node.end()) return;
        try {
            apply(*it);
        } catch (const FieldError& e) {
            Fault(path, std::string(key) + ": " + e.what());
        }
    };
    read("tag", [&](const json& j) {
        FieldCodec<std::string>::Read(j, go.tag, *context_);
        if (go.tag.empty()) throw FieldError("must not be empty");
    });
    read("layer", [&](const json& j) {
        // Read into a local first, so an out-of-range number such as 32 is refused before it
        // reaches the object.
        int layer = 0;
        FieldCodec<int>::Read(j, layer, *context_);
        if (layer < 0 || layer > kMaxLayer)
            throw FieldError("expected a layer 0.." + std::to_string(kMaxLayer) + ", got " + std::to_string(layer));
        go.layer = layer;
    });
    read("active", [&](const json& j) {
        bool active = true;
        FieldCodec<bool>::Read(j, active, *context_);
        go.SetActive(active);
    });
    Vector3 v;
    read("position", [&](const json& j) {
        FieldCodec<Vector3>::Read(j, v, *context_);
        go.transform().SetLocalPosition(v);
    });
    read("rotation", [&](const json& j) {
        FieldCodec<Vector3>::Read(j, v, *context_);
        go.transform().SetLocalEulerAngles(v);
    });
    read("scale", [&](const json& j) {
        FieldCodec<Vector3>::Read(j, v, *context_);
        go.transform().SetLocalScale(v);
    });
}

// Adds components in list order. An entry without a usable type is skipped with a fault and the
// following ones are still added.
void SceneBuilder::ReadComponents(const json& list, GameObject& go, const std::string& path) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string which = "component " + std::to_string(i);
        if (!entry.is_object()) {
            Fault(path, which + ": expected {\"type\": ..., \"fields\": {...}}, got " + codec::Shown(entry));
            continue;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fault(path, which + ": unknown key '" + it.key() + "'");
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            Fault(path, which + ": missing \"type\"");
            continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = Registry::Instance().Find(typeName);
        if (!type) {
            Fault(path, "unknown component type '" + typeName + "'");
            continue;
        }
        // Such a type can still be named in overrides, where it matches components derived from
        // it.
        if (!type->create) {
            Fault(path, typeName + ": this component type cannot be placed in a scene");
            continue;
        }
        Behaviour* b = go.AddComponent(*type);
        if (auto it = entry.find("enabled"); it != entry.end()) {
            if (it->is_boolean())
                b->SetEnabled(it->get<bool>());
            else
                Fault(path, typeName + ".enabled: expected true or false, got " + codec::Shown(*it));
        }
        if (auto it = entry.find("fields"); it != entry.end()) {
            if (it->is_object())
                ReadFields(*it, *b, path);
            else
                Fault(path, typeName + ".fields: expected an object, got " + codec::Shown(*it));
        }
    }
}

void SceneBuilder::ReadFields(const json& fields, Behaviour& b, const std::string& path) {
    const TypeInfo& type = b.type();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Gives places such as "/Tank/Gun: Mover.speed", the form that faults from the fixups use
        // as well.
        const std::string where = path + ": " + type.name + "." + it.key();
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            std::string known;
            // Lists the type's fields in the fault, for example "speed, lifetime", so that a
            // misspelt key is easy to put right.
            for (const FieldInfo& f : type.fields) known += (known.empty() ? "" : ", ") + f.name;
            Fault(where, "unknown field (" + type.name + (known.empty() ? " has no fields)" : " has: " + known + ")"));
            continue;
        }
        // Must be set before the read, because Defer copies it for references that are resolved
        // after the build.
        context_->where = where;
        try {
            field->read(b, *it, *context_);
        } catch (const std::exception& e) {
            Fault(where, e.what());
        }
    }
}

// Changes fields on components the copy already has; it adds none and does not reach the
// template's children.
void SceneBuilder::ReadOverrides(const json& overrides, GameObject& go, const std::string& path,
                                 const std::string& templateName) {
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const TypeInfo* type = Registry::Instance().Find(it.key());
        if (!type) {
            Fault(path, "overrides: unknown component type '" + it.key() + "'");
            continue;
        }
        Behaviour* target = nullptr;
        // The first living component of the named type, or of a type derived from it, is taken.
        // With two of the same type on the root, the second cannot be reached by an override.
        for (const auto& c : go.components())
            if (c->alive() && c->type().IsA(*type)) {
                target = c.get();
                break;
            }
        if (!target) {
            Fault(path, "overrides: template '" + templateName + "' has no " + it.key() + " on its root");
            continue;
        }
        if (!it->is_object()) {
            Fault(path, "overrides." + it.key() + ": expected an object of fields, got " + codec::Shown(*it));
            continue;
        }
        ReadFields(*it, *target, path);
    }
}

GameObject* SceneBuilder::CopyTemplate(const std::string& name, GameObject* parent, const std::string& path) {
    if (!IsPlainName(name)) {
        Fault(path, "prefab: '" + name + "' is not a template name");
        return nullptr;
    }
    GameObject* original = nullptr;
    try {
        // A template not yet loaded is built inside this call by a nested SceneBuilder, which can
        // in turn copy further templates.
        original = &engine_.System<Assets>().Get<GameObject>("prefab", name);
    } catch (const TemplateError& e) {
        for (const std::string& f : e.faults()) AddFaultLine(f);
        Fault(path, "template '" + name + "' could not be loaded");
        return nullptr;
    } catch (const std::exception& e) {
        Fault(path, "template '" + name + "': " + e.what());
        return nullptr;
    }
    // A copy that would take the file past its limit is not made.
    auto size = templateSizes_.find(name);
    if (size == templateSizes_.end()) size = templateSizes_.emplace(name, CountTree(original->transform())).first;
    // Added before copying, so an oversized copy is refused without being made. Four copies of a
    // 5-object template add 20.
    objects_ += size->second;
    if (objects_ > kMaxObjectsPerFile) return nullptr;
    // Engine::Instantiate without a parent would enter the scene at once, so a
    // copy meant for the top level is made under a holder outside the scene.
    if (!parent && !holder_) holder_ = engine_.CreateDetached("(loading)");
    GameObject* under = parent ? parent : holder_.get();
    GameObject* copy = engine_.Instantiate(*original, &under->transform(), false);
    // Takes the copy out from under the holder, which Finish destroys together with whatever is
    // still below it.
    if (!parent) copy->transform().SetParent(nullptr, false);
    // The copy carries the original's name whatever Instantiate called it; BuildOne then replaces
    // it if the file gives one.
    copy->name = original->name;
    return copy;
}

// Runs once the stack is empty, so a reference can point to an object that stands later in the
// file than the field holding it.
void SceneBuilder::RunFixups() {
    // Goes by index and moves each entry out, because a fixup may defer more work and make the
    // list grow. Work added that way is run in this same loop.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = std::move(deferred_[i]);
        context_->where = d.where;
        try {
            d.fixup();
        } catch (const std::exception& e) {
            AddFaultLine(shown_ + ": " + d.where + ": " + e.what());
        }
    }
    deferred_.clear();
}

// Ends the load on success and on failure alike. The holder goes first, as it is only a tool of
// the build, and then any fault at all drops the built roots.
void SceneBuilder::Finish() {
    stage_ = Stage::Done;
    stack_.clear();
    deferred_.clear();
    if (GameObject* h = holder_.get()) engine_.DestroyImmediate(h);
    holder_ = nullptr;
    if (!faults_.empty()) Abandon();
}

// Destroys the roots still held and empties the lists, so a second call, such as the destructor's
// after Finish, finds nothing to do. Roots already handed out by TakeRoots are not touched.
void SceneBuilder::Abandon() {
    // Nothing here has been in the scene, so no component has run a hook and
    // none runs now.
    for (const Ref<GameObject>& r : roots_)
        if (GameObject* go = r.get()) engine_.DestroyImmediate(go);
    roots_.clear();
    if (GameObject* h = holder_.get()) engine_.DestroyImmediate(h);
    holder_ = nullptr;
    stack_.clear();
    deferred_.clear();
}

// ---- Whole files ----------------------------------------------------------------

LoadResult LoadTree(Engine& engine, const std::filesystem::path& file, const std::string& shown,
                    SceneBuilder::Kind kind) {
    SceneBuilder builder(engine, file, shown, kind, file.stem().string());
    builder.Step();
    LoadResult result;
    // Copied out while the builder lives. TakeRoots also has to come before the return, since the
    // destructor destroys roots that were not taken.
    result.faults = builder.faults();
    result.roots = builder.TakeRoots();
    return result;
}

// Returns true with `out` filled, or false after adding exactly one line to `faults`. Lines
// already in the list are kept.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& shown, json& out,
                  std::vector<std::string>& faults) {
    std::error_code ec;
    // Asked separately so that a missing file, or a folder of that name, is told apart from a file
    // that exists but cannot be opened.
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back(shown + ": no such file");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        faults.push_back(shown + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    JsonTextError error;
    if (!ParseJsonText(text.str(), out, error)) {
        faults.push_back(shown + ": " + error.message);
        return false;
    }
    return true;
}

// With the data folder "data", the file "data/prefabs/Shot.json" is shown as "prefabs/Shot.json".
// A file outside the folder would start with "..", so it is shown by its given path instead.
std::string ShownPath(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
    std::error_code ec;
    const std::filesystem::path rel = std::filesystem::relative(file, dataDir, ec);
    if (!ec && !rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

// Names are joined into file paths, so both kinds of slash and the two dot names are refused:
// "Shot" passes, "enemies/Shot" and ".." do not.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Teaches Assets to load a template by building its file and keeping the root outside any scene,
// as the original that CopyTemplate copies from.
void RegisterTemplateKind() {
    Assets::RegisterKind("prefab", [](Assets& assets, const std::string& name) -> Assets::Loaded {
        if (!IsPlainName(name)) throw TemplateError(name, {"'" + name + "' is not a template name"});
        const std::filesystem::path file = assets.dataDir() / "prefabs" / (name + ".json");
        // Templates load each other from inside their own loading (a copy in
        // a template loads the copied one): that nesting is bounded.
        static thread_local int nesting = 0;
        if (nesting >= kMaxTemplateNesting)
            throw TemplateError(name, {ShownPath(file, assets.dataDir()) + ": templates copied inside each other more than " +
                                       std::to_string(kMaxTemplateNesting) + " deep"});
        // Made after the limit check, so a refused load leaves the count alone. The destructor
        // lowers it again even when the build throws; otherwise each failed template would use up
        // one level for good.
        struct Nest {
            Nest() { ++nesting; }
            ~Nest() { --nesting; }
        } nest;
        SceneBuilder builder(assets.engine(), file, ShownPath(file, assets.dataDir()), SceneBuilder::Kind::Template,
                             name);
        builder.Step();
        if (!builder.ok()) throw TemplateError(name, builder.faults());
        std::vector<GameObject*> roots = builder.TakeRoots();
        // A template file describes a single root object, and a build that is ok has made it, so
        // the list is not empty here.
        return {roots.front(), nullptr};
    });
}

namespace {
// Its initialiser runs the registration before any code asks for a template by name in main; the
// value itself is just a carrier for the call.
[[maybe_unused]] const bool kTemplateKindRegistered = (RegisterTemplateKind(), true);
}

}  // namespace platform
