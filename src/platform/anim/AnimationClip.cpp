/*
 * Turns a JSON clip file into an AnimationClip and works out a curve's value at a given time.
 * Loading runs from the registered "animclip" loader through LoadFile to FromJson, which has
 * ReadProperty decide what each curve moves and ReadKeys check and complete its keys. Any fault
 * throws with the file and place named, so no half-read clip gets out. Evaluate relies on what
 * loading ensures, above all keys in strictly increasing time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimFileReader.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {

using animfile::Reader;
using nlohmann::json;

// Gives the channel's position, so 'b' is 2 for a colour and 'w' is 3 otherwise. No match is -2,
// because -1 in a curve's axis means the curve moves a single whole value.
int Axis(char c, bool colour) {
    const char* names = colour ? "rgba" : "xyzw";
    for (int i = 0; i < 4; ++i)
        if (names[i] == c) return i;
    return -2;
}

// Splits "localPosition.x", "Image.fillAmount", "Image.color.a" and
// "material.color.r" into what the curve moves.
void ReadProperty(const Reader& r, const std::string& path, const std::string& property, AnimationCurve& c) {
    struct Transformish {
        const char* name;
        CurveTarget target;
        int axes;
    };
    static const Transformish kTransform[] = {{"localPosition", CurveTarget::LocalPosition, 3},
                                              {"localEulerAngles", CurveTarget::LocalEulerAngles, 3},
                                              {"localRotation", CurveTarget::LocalRotation, 4},
                                              {"localScale", CurveTarget::LocalScale, 3}};
    const std::size_t dot = property.find('.');
    // "Image.color.a" becomes head "Image" and rest "color.a". Without a dot the head is the whole
    // text and the rest is empty, which every branch below refuses.
    const std::string head = property.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : property.substr(dot + 1);
    // These names are tried before the registry, so they win over a component type of the same
    // name.
    for (const Transformish& t : kTransform) {
        if (head != t.name) continue;
        const int axis = rest.size() == 1 ? Axis(rest[0], false) : -2;
        // Axis knows four letters, so "localScale.w" comes back as 3 and is refused here, while
        // "localRotation.w" passes.
        if (axis < 0 || axis >= t.axes)
            r.Fail(path, "'" + property + "' needs an axis: " + t.name + (t.axes == 4 ? ".x|y|z|w" : ".x|y|z"));
        c.target = t.target;
        c.axis = axis;
        return;
    }
    if (head == "material") {
        // Seven characters are "color." plus one channel letter; testing the size first keeps
        // rest[6] in range.
        if (rest.size() != 7 || rest.compare(0, 6, "color.") != 0 || Axis(rest[6], true) < 0)
            r.Fail(path, "'" + property + "': a material curve is material.color.r|g|b|a");
        c.target = CurveTarget::MaterialColor;
        c.axis = Axis(rest[6], true);
        return;
    }
    if (rest.empty())
        r.Fail(path, "unknown property '" + property +
                         "' (localPosition.x, localEulerAngles.y, localRotation.w, localScale.z, Type.field, "
                         "material.color.a)");
    // The type must already be registered when the clip is read, or the clip fails to load.
    const TypeInfo* type = Registry::Instance().Find(head);
    if (!type) r.Fail(path, "no component type '" + head + "' (in '" + property + "')");
    const std::size_t dot2 = rest.find('.');
    c.target = CurveTarget::ComponentField;
    c.component = head;
    // With no second dot this takes all of the rest: "fillAmount" from "Image.fillAmount", "color"
    // from "Image.color.a".
    c.field = rest.substr(0, dot2);
    const FieldInfo* field = type->FindField(c.field);
    if (!field) r.Fail(path, "component type '" + head + "' has no field '" + c.field + "'");
    if (dot2 == std::string::npos) {
        if (field->type != "float") r.Fail(path, "field '" + property + "' is a " + field->type + ", not a float");
        c.axis = -1;
        return;
    }
    const std::string channel = rest.substr(dot2 + 1);
    const bool colour = field->type == "color";
    // The channel count follows the field's type, and 0 marks a type that cannot be split. Colours
    // take r, g, b, a and vectors x, y, z, w, so "z" on a vector2 gives index 2 and is refused.
    const int axes = colour || field->type == "vector4" ? 4 : field->type == "vector3" ? 3 : field->type == "vector2" ? 2 : 0;
    if (axes == 0) r.Fail(path, "field '" + head + "." + c.field + "' is a " + field->type + ": it has no channels");
    const int axis = channel.size() == 1 ? Axis(channel[0], colour) : -2;
    if (axis < 0 || axis >= axes) r.Fail(path, "field '" + head + "." + c.field + "' has no channel '" + channel + "'");
    c.axis = axis;
}

// Needs c.interpolation to be set already, since it decides whether missing tangents are filled
// in.
void ReadKeys(const Reader& r, const std::string& path, const json& list, AnimationCurve& c) {
    if (!list.is_array() || list.empty()) r.Fail(path, "expected at least one key [time, value], got " + Reader::Shown(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string kpath = Reader::Index(path, i);
        const json& k = list[i];
        const bool numbers = k.is_array() && std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); });
        // An empty array passes the all-numbers test, so the size check is what refuses it.
        if (!numbers || (k.size() != 2 && k.size() != 4))
            r.Fail(kpath, "expected [time, value] or [time, value, inTangent, outTangent], got " + Reader::Shown(k));
        CurveKey key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        // Checked after the conversion to float, where a very large JSON number can become
        // infinite.
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || key.time < 0)
            r.Fail(kpath, "time must be 0 or more and values finite");
        // Equal times are refused too: Evaluate divides by the gap between neighbouring keys,
        // which must never be 0.
        if (!c.keys.empty() && key.time <= c.keys.back().time) r.Fail(kpath, "keys must be in increasing time");
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        } else if (c.interpolation == CurveInterpolation::Hermite) {
            // NaN marks tangents still to be worked out; the slope needs the next key, which has
            // not been read yet.
            key.inTangent = key.outTangent = std::nanf("");  // filled in below
        }
        c.keys.push_back(key);
    }
    // Keys without tangents take the slope between their neighbours; the end keys lie flat.
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        CurveKey& k = c.keys[i];
        if (!std::isnan(k.inTangent)) continue;
        float slope = 0;
        // For keys (0, 0), (1, 4) and (4, 6) the middle slope is (6 - 0) / (4 - 0) = 1.5, and both
        // ends keep 0.
        if (i > 0 && i + 1 < c.keys.size())
            slope = (c.keys[i + 1].value - c.keys[i - 1].value) / (c.keys[i + 1].time - c.keys[i - 1].time);
        k.inTangent = k.outTangent = slope;
    }
}

// Runs during static initialisation, so the loader is registered without an explicit call; the
// bool exists only to trigger it.
[[maybe_unused]] const bool kRegistered = [] {
    Assets::RegisterKind("animclip", [](Assets& assets, const std::string& name) {
        if (!animfile::SafeAssetName(name)) throw AssetError("clip name '" + name + "' is not a plain file name");
        Assets::Loaded loaded;
        auto clip = AnimationClip::LoadFile(assets.dataDir() / "anims" / "clips" / (name + ".json"), name);
        // The plain pointer must be taken before the move below, which leaves clip empty.
        loaded.object = clip.get();
        loaded.owned = std::move(clip);
        return loaded;
    });
    return true;
}();

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    const std::size_t n = keys.size();
    if (n == 0) return 0;
    // These two returns hold the end values outside the keys; looping is not done here. Past them,
    // time lies strictly between the first and last key, so there are at least two keys and hi
    // stays within the list.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; clips hold few keys, and the search is short.
    std::size_t hi = 1;
    if (n > 8) {
        // Both searches find the first key later than time. With keys at 0, 1 and 2 and time 1, hi
        // is 2, so the segment starts at the key just reached.
        hi = static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                                       [](float t, const CurveKey& k) { return t < k.time; }) -
                                      keys.begin());
    } else {
        while (keys[hi].time <= time) ++hi;
    }
    const CurveKey& a = keys[hi - 1];
    const CurveKey& b = keys[hi];
    switch (interpolation) {
        // Holds the earlier value until the next key's time is reached.
        case CurveInterpolation::Step: return a.value;
        case CurveInterpolation::Linear: {
            // Between (1, 10) and (3, 20) at time 1.5, s is 0.25 and the result 12.5.
            const float s = (time - a.time) / (b.time - a.time);
            return a.value + (b.value - a.value) * s;
        }
        case CurveInterpolation::Hermite: {
            const float dt = b.time - a.time;
            const float s = (time - a.time) / dt;
            const float s2 = s * s, s3 = s2 * s;
            // Tangents are slopes per unit of time, so dt scales them to the 0..1 span of s. From
            // 0 to 1 with flat tangents, s = 0.25 gives about 0.156, a slow start compared with
            // linear.
            return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
                   (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
        }
    }
    return a.value;
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, const std::string& name,
                                                       const std::string& source) {
    Reader r(source);
    // Unknown keys are errors, so a misspelt optional key is reported instead of being silently
    // ignored.
    r.Keys(data, "", {"length", "curves"});
    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    const json& curves = r.Array(data, "", "curves", true);
    float lastKey = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string path = Reader::Index("curves", i);
        const json& cj = curves[i];
        r.Keys(cj, path, {"path", "property", "parameter", "interpolation", "keys"});
        AnimationCurve c;
        if (cj.contains("parameter")) {
            if (cj.contains("path") || cj.contains("property"))
                r.Fail(path, "a parameter curve has neither path nor property");
            c.target = CurveTarget::Parameter;
            // A parameter curve keeps the parameter's name in field and skips ReadProperty, as it
            // has no object or component to resolve.
            c.field = r.String(cj, path, "parameter");
            c.axis = -1;
        } else {
            if (cj.contains("path")) {
                if (!cj["path"].is_string()) r.Fail(path + ".path", "expected a string, got " + Reader::Shown(cj["path"]));
                // Slashes at either end are dropped, so "/Arm/Hand/" becomes "Arm/Hand" and "/"
                // becomes the same empty path as leaving it out.
                c.path = cj["path"].get<std::string>();
                while (!c.path.empty() && c.path.front() == '/') c.path.erase(0, 1);
                while (!c.path.empty() && c.path.back() == '/') c.path.pop_back();
            }
            c.property = r.String(cj, path, "property");
            ReadProperty(r, path + ".property", c.property, c);
        }
        // Must come before ReadKeys; when absent, the curve keeps its default mode.
        if (cj.contains("interpolation")) {
            const std::string mode = r.String(cj, path, "interpolation");
            if (mode == "linear") c.interpolation = CurveInterpolation::Linear;
            else if (mode == "step") c.interpolation = CurveInterpolation::Step;
            else if (mode == "hermite") c.interpolation = CurveInterpolation::Hermite;
            else r.Fail(path + ".interpolation", "unknown interpolation '" + mode + "' (linear, step or hermite)");
        }
        if (!cj.contains("keys")) r.Fail(path + ".keys", "missing");
        ReadKeys(r, path + ".keys", cj["keys"], c);
        lastKey = std::max(lastKey, c.keys.back().time);
        clip->curves.push_back(std::move(c));
    }
    // A given length wins even if it differs from the last key. Otherwise curves ending at 1.5 and
    // 2 make a clip of length 2.
    clip->length = r.Number(data, "", "length", lastKey);
    // Written as a negated test so that NaN fails too. A clip with no curves, or with keys only at
    // time 0, must state its length.
    if (!(clip->length > 0)) r.Fail("length", "must be greater than 0 (give \"length\" or keys after time 0)");
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::LoadFile(const std::filesystem::path& file, const std::string& name) {
    return FromJson(animfile::ReadJsonFile(file, "clip file"), name, file.string());
}

}  // namespace platform
