/*
 * Reads a model file into scene-file objects, checking it strictly on the way. The "model" asset
 * loader opens and parses the file, Model::FromJson checks the top level, and Part turns each part
 * and its children into an object while noting the materials used. The loader then fetches those
 * materials, so a bad one fails the model's load. Errors gain context as they pass outwards: the
 * part's place first, then the file.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/render/MeshFilter.h"

namespace platform {

namespace {

const char* const kPartKeys[] = {"name", "shape", "size", "position", "rotation", "material", "children", "radius",
                                 "segments"};

// Converts one part and, by recursion, its subtree. `where` is the index path used in errors;
// `model` only collects materials, a parent's before its children's.
json Part(const json& part, const std::string& where, Model& model) {
    auto fail = [&](const std::string& what) { throw FieldError(where + ": " + what); };
    if (!part.is_object()) fail("expected a part object");
    for (auto it = part.begin(); it != part.end(); ++it)
        if (std::find(std::begin(kPartKeys), std::end(kPartKeys), it.key()) == std::end(kPartKeys))
            fail("unknown key \"" + it.key() + "\"");
    // The name is settled before the other values, because later errors show it. A '/' would clash
    // with the paths that refer to parts.
    auto name = part.find("name");
    if (name == part.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos)
        fail("\"name\": every part needs a name without '/'");
    const std::string shown = where + " (" + name->get<std::string>() + ")";
    // Checks an optional vector's form only; a missing key is fine, and the values are copied
    // later as they stand.
    auto vec3 = [&](const char* key) {
        auto it = part.find(key);
        if (it == part.end()) return;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            throw FieldError(shown + ": \"" + key + "\": expected [x, y, z]");
    };
    vec3("size");
    vec3("position");
    vec3("rotation");

    json object = {{"name", *name}};
    for (const char* key : {"position", "rotation"})
        if (part.contains(key)) object[key] = part[key];
    if (auto shape = part.find("shape"); shape != part.end()) {
        if (!shape->is_string()) throw FieldError(shown + ": \"shape\": expected a primitive name");
        try {
            PrimitiveFromName(shape->get<std::string>());
        } catch (const FieldError& e) {
            throw FieldError(shown + ": \"shape\": " + e.what());
        }
        auto material = part.find("material");
        if (material == part.end() || !material->is_string() || material->get<std::string>().empty())
            throw FieldError(shown + ": \"material\": a part with a shape needs a material name");
        model.materials.emplace_back(shown, material->get<std::string>());
        // The size is written even when the part leaves it out, because MeshFilter's own default
        // (0, 0, 0) means the primitive's native size. A capsule without a size thus becomes 1 m
        // tall, not 2.
        json fields = {{"mesh", *shape}, {"size", part.value("size", json::array({1, 1, 1}))}};
        for (const char* key : {"radius", "segments"}) {
            auto it = part.find(key);
            if (it == part.end()) continue;
            if (!it->is_number()) throw FieldError(shown + ": \"" + key + "\": expected a number");
            fields[key] = *it;
        }
        object["components"] = json::array(
            {{{"type", "MeshFilter"}, {"fields", fields}},
             {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({{{"material", *material}}})}}}}});
    } else {
        // Without a shape these keys would have no effect, so they are refused rather than dropped
        // in silence.
        for (const char* key : {"size", "material", "radius", "segments"})
            if (part.contains(key)) throw FieldError(shown + ": \"" + key + "\" belongs to a part with a shape");
    }
    if (auto children = part.find("children"); children != part.end()) {
        if (!children->is_array()) throw FieldError(shown + ": \"children\": expected a list of parts");
        json list = json::array();
        // The path grows with the depth: the second child of the first part is
        // "parts[0].children[1]".
        for (std::size_t i = 0; i < children->size(); ++i)
            list.push_back(Part((*children)[i], where + ".children[" + std::to_string(i) + "]", model));
        object["children"] = std::move(list);
    }
    return object;
}

// The initialiser runs during static initialisation, which registers the kind without an explicit
// call; the bool exists only to give it a place to run.
const bool registered = [] {
    Assets::RegisterKind("model", [](Assets& assets, const std::string& name) {
        // The name becomes part of a file path, so it is checked before the path is built.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            throw AssetError("'" + name + "' is not a model name");
        const std::filesystem::path file = assets.dataDir() / "models" / (name + ".json");
        const std::string shown = "models/" + name + ".json";
        std::ifstream in(file);
        if (!in) throw AssetError(shown + ": no such model file");
        Assets::Loaded loaded;
        try {
            loaded.owned = Model::FromJson(name, json::parse(in));
        } catch (const json::parse_error& e) {
            throw AssetError(shown + ": " + e.what());
        } catch (const std::exception& e) {
            throw AssetError(shown + ": " + e.what());
        }
        // The materials load now, so that a missing one names the model's part.
        for (const auto& [where, material] : static_cast<Model&>(*loaded.owned).materials) {
            // The result is not kept: the call is made for its exception, which is rethrown with
            // the file and part in front.
            try {
                assets.Get("material", material);
            } catch (const std::exception& e) {
                throw AssetError(shown + ": " + where + ": \"material\": " + e.what());
            }
        }
        // A plain pointer to the object that `owned` holds, so it has to be taken after `owned` is
        // set.
        loaded.object = loaded.owned.get();
        return loaded;
    });
    return true;
}();

}  // namespace

// An empty list of parts is accepted and gives a model without objects; a missing list is an
// error.
std::unique_ptr<Model> Model::FromJson(const std::string& name, const json& file) {
    if (!file.is_object()) throw FieldError("a model file holds one object {\"parts\": [...]}");
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "parts") throw FieldError("unknown key \"" + it.key() + "\" (a model has \"parts\")");
    auto parts = file.find("parts");
    if (parts == file.end() || !parts->is_array()) throw FieldError("\"parts\": expected a list of parts");
    auto model = std::make_unique<Model>();
    model->name = name;
    for (std::size_t i = 0; i < parts->size(); ++i)
        model->objects.push_back(Part((*parts)[i], "parts[" + std::to_string(i) + "]", *model));
    return model;
}

}  // namespace platform
