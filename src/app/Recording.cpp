/*
 * Turns recorded runs into lines of JSON and back. The writer sends its header, input, hash and
 * end lines through one function that flushes after each. The reader takes the file line by line,
 * converts values with helpers that throw a small fault type, and turns the first fault into a
 * message with the file and line number. One table of event kinds decides which members an event
 * has on both sides, so writing and reading stay in step. A separate function hashes the data
 * folder, so that its state can be named in a header.
 */
#include "app/Recording.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/JsonText.h"

namespace app {

using namespace platform;
using json = nlohmann::json;

namespace {

using Kind = InputEvent::Kind;

// The fields each kind of event carries in the file.
enum Carries : unsigned { kKey = 1, kDown = 2, kPosition = 4, kDelta = 8, kId = 16, kAxis = 32, kValue = 64, kFrames = 128, kPhase = 256, kName = 512 };

// Ties an event kind to its name in the file and to the bits of the members written with it.
struct KindRow {
    Kind kind;
    const char* name;
    unsigned carries;
};

// EventJson and EventOf both follow this table, so a new kind needs just a row here, while a new
// Carries bit needs a branch in each of them. The names are part of the file format: renaming one
// makes existing recordings unreadable.
constexpr KindRow kKinds[] = {
    {Kind::Key, "key", kKey | kDown},
    {Kind::PointerPlace, "place", kPosition},
    {Kind::PointerTo, "move", kPosition},
    {Kind::PointerBy, "motion", kPosition | kDelta},
    {Kind::Touch, "touch", kId | kPhase | kPosition},
    {Kind::GamepadAxis, "pad_axis", kId | kAxis | kValue},
    {Kind::GamepadGone, "pad_gone", kId},
    {Kind::VirtualAxis, "virtual_axis", kName | kValue},
    {Kind::VirtualButton, "virtual_button", kName | kDown},
    {Kind::InjectAxis, "axis", kName | kValue | kFrames},
    {Kind::ReleaseAll, "release_all", 0},
};

// The phase names are part of the file format too, used for writing and for reading.
constexpr std::pair<TouchPhase, const char*> kPhases[] = {
    {TouchPhase::Began, "began"}, {TouchPhase::Moved, "moved"}, {TouchPhase::Stationary, "stationary"},
    {TouchPhase::Ended, "ended"}, {TouchPhase::Canceled, "canceled"}};

const KindRow& RowOf(Kind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row;
    return kKinds[0];
}

// A float as the shortest decimal that reads back as the same float (the
// exact double when a reading through double would round it elsewhere).
json Num(float v) {
    // The shortest form of a float fits well within 32 characters, with room for the terminator
    // that to_chars does not write and strtod needs.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    if (ec == std::errc()) {
        *end = '\0';
        const double shortest = std::strtod(text, nullptr);
        // For 0.1f the text is "0.1", which reads back through double to the same float, so the
        // file shows 0.1 and not 0.10000000149011612.
        if (static_cast<float>(shortest) == v) return shortest;
    }
    return static_cast<double>(v);
}

json Point(Vector2 v) { return json::array({Num(v.x), Num(v.y)}); }

// Writes the members the kind's row names and leaves out the rest of the event, so a key event
// becomes {"kind":"key","key":"Space","down":true} with no position or id.
json EventJson(const InputEvent& e) {
    const KindRow& row = RowOf(e.kind);
    json j = {{"kind", row.name}};
    if (row.carries & kKey) j["key"] = KeyCodeName(e.key);
    if (row.carries & kDown) j["down"] = e.down;
    if (row.carries & kPosition) j["position"] = Point(e.position);
    if (row.carries & kDelta) j["delta"] = Point(e.delta);
    if (row.carries & kId) j["id"] = e.id;
    if (row.carries & kAxis) j["axis"] = e.axis;
    if (row.carries & kValue) j["value"] = Num(e.value);
    if (row.carries & kFrames) j["frames"] = e.frames;
    if (row.carries & kPhase)
        for (auto [phase, name] : kPhases)
            if (phase == e.phase) j["phase"] = name;
    if (row.carries & kName) j["name"] = e.name;
    return j;
}

// A fault of one line; the reader adds the file and line.
struct Fault {
    std::string what;
};

// Returns a reference into `j`, valid while `j` lives. A value that is not an object has no
// members to find, so it ends in the same "missing" fault. `where` is a ready prefix with its own
// colon and space, as in: hash: missing "second".
const json& Member(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) throw Fault{where + "missing \"" + key + "\""};
    return *it;
}

float FloatOf(const json& j, const std::string& what) {
    // The limit of 3e38 lies just below the largest float, about 3.4e38, so the narrowing at the
    // end cannot overflow to infinity.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || std::fabs(j.get<double>()) > 3e38)
        throw Fault{what + " must be a finite number, got " + codec::Shown(j)};
    return j.get<float>();
}

int IntOf(const json& j, const std::string& what) {
    if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<int>::min() ||
        j.get<long long>() > std::numeric_limits<int>::max())
        throw Fault{what + " must be a whole number, got " + codec::Shown(j)};
    return j.get<int>();
}

std::uint64_t CountOf(const json& j, const std::string& what) {
    // The parser stores non-negative integers as unsigned. The second test also lets in a signed
    // value that is not negative.
    if (!j.is_number_unsigned() && !(j.is_number_integer() && j.get<long long>() >= 0))
        throw Fault{what + " must be a whole number, 0 or more, got " + codec::Shown(j)};
    return j.get<std::uint64_t>();
}

std::string StringOf(const json& j, const std::string& what) {
    if (!j.is_string()) throw Fault{what + " must be a string, got " + codec::Shown(j)};
    return j.get<std::string>();
}

Vector2 PointOf(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2) throw Fault{what + " must be [x, y], got " + codec::Shown(j)};
    return {FloatOf(j[0], what + "[0]"), FloatOf(j[1], what + "[1]")};
}

// The reverse of EventJson: the kind's row says which members must be present, and a missing or
// mistyped one throws. Members the kind does not carry are ignored, and their fields keep the
// defaults of InputEvent.
InputEvent EventOf(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault{where + "must be an object, got " + codec::Shown(j)};
    const std::string kind = StringOf(Member(j, "kind", where), where + "kind");
    const KindRow* row = nullptr;
    for (const KindRow& r : kKinds)
        if (kind == r.name) row = &r;
    if (!row) throw Fault{where + "unknown kind \"" + kind + "\""};
    InputEvent e;
    e.kind = row->kind;
    // The flag is not stored in the file, so it is set here on every event read.
    e.outside = true;
    auto field = [&](const char* key) -> const json& { return Member(j, key, where); };
    const std::string at = where;
    if (row->carries & kKey) {
        const std::string name = StringOf(field("key"), at + "key");
        e.key = KeyCodeFromName(name);
        // KeyCode::None serves as the "no such name" result, so it cannot be read back as a key of
        // its own.
        if (e.key == KeyCode::None) throw Fault{at + "unknown key \"" + name + "\""};
    }
    if (row->carries & kDown) {
        // The checked lookup has to come first, because operator[] on a const json requires the
        // member to exist.
        if (!field("down").is_boolean()) throw Fault{at + "down must be true or false, got " + codec::Shown(j["down"])};
        e.down = j["down"].get<bool>();
    }
    if (row->carries & kPosition) e.position = PointOf(field("position"), at + "position");
    if (row->carries & kDelta) e.delta = PointOf(field("delta"), at + "delta");
    if (row->carries & kId) e.id = IntOf(field("id"), at + "id");
    if (row->carries & kAxis) e.axis = IntOf(field("axis"), at + "axis");
    if (row->carries & kValue) e.value = FloatOf(field("value"), at + "value");
    if (row->carries & kFrames) e.frames = IntOf(field("frames"), at + "frames");
    if (row->carries & kPhase) {
        const std::string phase = StringOf(field("phase"), at + "phase");
        bool known = false;
        // Goes by the name in the file, and `known` tells a match apart from the default phase the
        // event already holds.
        for (auto [p, name] : kPhases)
            if (phase == name) e.phase = p, known = true;
        if (!known) throw Fault{at + "unknown phase \"" + phase + "\""};
    }
    if (row->carries & kName) e.name = StringOf(field("name"), at + "name");
    return e;
}

// The type is written beside the value because a JSON number alone does not tell an int preference
// from a float one: 20 could be either.
json KeysJson(const std::vector<PrefEntry>& keys) {
    // Starts as an object so that an empty list is written as {} and not null, which KeysOf would
    // refuse.
    json out = json::object();
    for (const PrefEntry& e : keys) {
        json value = std::visit([](const auto& v) { return json(v); }, e.value);
        out[e.key] = {{"type", PrefTypeName(e.type())}, {"value", value}};
    }
    return out;
}

// The stated type picks the reader, so {"type":"float","value":20} becomes the float 20. The
// entries come back in the key order of the JSON object, whatever order they were saved in.
std::vector<PrefEntry> KeysOf(const json& j) {
    if (!j.is_object()) throw Fault{"keys must be an object, got " + codec::Shown(j)};
    std::vector<PrefEntry> out;
    for (const auto& [key, entry] : j.items()) {
        const std::string where = "keys." + key + ": ";
        if (!entry.is_object()) throw Fault{where + "must be {\"type\":..., \"value\":...}"};
        const std::string type = StringOf(Member(entry, "type", where), where + "type");
        const json& value = Member(entry, "value", where);
        if (type == "int") out.push_back({key, IntOf(value, where + "value")});
        else if (type == "float") out.push_back({key, FloatOf(value, where + "value")});
        else if (type == "string") out.push_back({key, StringOf(value, where + "value")});
        else throw Fault{where + "unknown type \"" + type + "\" (int, float or string)"};
    }
    return out;
}

RecordingHeader HeaderOf(const json& j) {
    if (!j.is_object() || !j.contains("recording"))
        throw Fault{"not a recording: the first line must be the header {\"recording\":" +
                    std::to_string(kRecordingFormat) + ", ...}"};
    // The format is checked before any other member, so a recording of another format is refused
    // by its number and not by some member it lacks.
    const int format = IntOf(j["recording"], "recording");
    if (format != kRecordingFormat)
        throw Fault{"recording format " + std::to_string(format) + " is not the one this build reads (" +
                    std::to_string(kRecordingFormat) + ")"};
    RecordingHeader h;
    h.build = StringOf(Member(j, "build", ""), "build");
    h.data = StringOf(Member(j, "data", ""), "data");
    h.seed = CountOf(Member(j, "seed", ""), "seed");
    h.frameTime = FloatOf(Member(j, "frameTime", ""), "frameTime");
    // The lower bound keeps the frame time above zero, without which the run's clock would never
    // reach a whole second.
    if (!(h.frameTime >= 1e-4f && h.frameTime <= 1.0f)) throw Fault{"frameTime must be from 0.0001 to 1 second"};
    h.scene = StringOf(Member(j, "scene", ""), "scene");
    const json& screen = Member(j, "screen", "");
    if (!screen.is_array() || screen.size() != 2) throw Fault{"screen must be [width, height], got " + codec::Shown(screen)};
    h.screenWidth = IntOf(screen[0], "screen[0]");
    h.screenHeight = IntOf(screen[1], "screen[1]");
    if (h.screenWidth < 1 || h.screenHeight < 1 || h.screenWidth > 16384 || h.screenHeight > 16384)
        throw Fault{"screen must be 1 to 16384 points each way"};
    const json& clock = Member(j, "clock", "");
    // Read as 64 bits and not through IntOf, which would refuse seconds beyond 2147483647.
    if (!clock.is_number_integer()) throw Fault{"clock must be whole seconds, got " + codec::Shown(clock)};
    h.clock = clock.get<std::int64_t>();
    h.keys = KeysOf(Member(j, "keys", ""));
    return h;
}

// Every name in kStateHashFields is required and has to hold a string. That includes the object
// count: "812" in quotes passes, a bare 812 is refused.
StateHash HashOf(const json& j) {
    if (!j.is_object()) throw Fault{"hash must be an object, got " + codec::Shown(j)};
    StateHash h;
    h.second = IntOf(Member(j, "second", "hash: "), "hash: second");
    h.frame = CountOf(Member(j, "frame", "hash: "), "hash: frame");
    for (const char* name : kStateHashFields)
        h.fields.emplace_back(name, StringOf(Member(j, name, "hash: "), std::string("hash: ") + name));
    return h;
}

}  // namespace

std::string DataVersion(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dataDir, ec));
    // Directory iteration has no fixed order, so without the sort the same folder could give
    // different hashes.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    std::string bytes;
    for (const fs::path& file : files) {
        // The relative path goes in with forward slashes on every platform, so the place of the
        // folder does not matter, while renaming or moving a file inside it changes the hash.
        hash.Add(file.generic_string());
        // Binary mode keeps line endings as they are on disk, so the hash covers the exact bytes.
        std::ifstream in(dataDir / file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        hash.Add(bytes);
    }
    return hash.hex();
}

// ---- Writing --------------------------------------------------------------------

bool RecordingWriter::Open(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    // Truncation happens at once: an existing file at this path loses its content here, before
    // anything is recorded.
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

void RecordingWriter::Header(const RecordingHeader& h) {
    json j = {{"recording", kRecordingFormat}, {"build", h.build}, {"data", h.data},       {"seed", h.seed},
              {"frameTime", Num(h.frameTime)},      {"scene", h.scene}, {"screen", {h.screenWidth, h.screenHeight}},
              {"clock", h.clock},              {"keys", KeysJson(h.keys)}};
    // The indent of -1 keeps the object on one line, as the line-by-line reader needs. The replace
    // handler puts a substitute character where a string is not valid UTF-8, where the default
    // handler would throw in mid-run.
    Line(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Frame numbers have to start above 0 and rise from call to call, or ReadRecording refuses the
// file.
void RecordingWriter::Frame(std::uint64_t frame, const std::vector<InputEvent>& events) {
    json input = json::array();
    for (const InputEvent& e : events) input.push_back(EventJson(e));
    Line(json{{"frame", frame}, {"input", input}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

namespace {
json HashJson(const StateHash& h) {
    json j = {{"second", h.second}, {"frame", h.frame}};
    // The sub-hashes sit beside "second" and "frame" in one flat object, which is the shape HashOf
    // reads.
    for (const auto& [name, value] : h.fields) j[name] = value;
    return j;
}
}  // namespace

void RecordingWriter::Hash(const StateHash& h) { Line(json{{"hash", HashJson(h)}}.dump()); }

bool RecordingWriter::Close(std::uint64_t frames, const StateHash& last, std::string& error) {
    Line(json{{"end", {{"frames", frames}, {"hash", HashJson(last)}}}}.dump());
    out_.close();
    // A stream keeps its failure state until it is cleared, so this one test covers the earlier
    // lines as well as the last flush and the close.
    if (out_.fail()) {
        error = file_.string() + ": the recording could not be written whole";
        return false;
    }
    return true;
}

// Dumped JSON escapes line breaks inside strings, so each call adds exactly one line to the file.
void RecordingWriter::Line(const std::string& text) { out_ << text << '\n' << std::flush; }

// ---- Reading --------------------------------------------------------------------

bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some platforms a folder opens like a file and fails later on reading, so it is ruled out
    // here.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // Drops whatever the caller's object held. After a failure it may be partly filled, so it is
    // of use only when the result is true.
    out = Recording{};
    std::string line;
    int number = 0;
    bool ended = false;
    std::uint64_t lastFrame = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (ended) throw Fault{"a line after the end line"};
            json j;
            JsonTextError bad;
            if (!ParseJsonText(line, j, bad)) throw Fault{"bad JSON: " + bad.message};
            if (number == 1) {
                out.header = HeaderOf(j);
                continue;
            }
            // An input line has two members, "frame" and "input"; hash and end lines have one. A
            // lone {"frame":12} passes this test and fails below with: missing "input".
            if (!j.is_object() || j.size() != (j.contains("input") ? 2u : 1u))
                throw Fault{"expected {\"frame\":N,\"input\":[...]}, {\"hash\":{...}} or {\"end\":{...}}, got " +
                            codec::Shown(j)};
            if (j.contains("frame")) {
                const std::uint64_t frame = CountOf(j["frame"], "frame");
                // `lastFrame` starts at 0, so frame 0 is refused, and so is a frame that repeats
                // or goes back.
                if (frame <= lastFrame) throw Fault{"frame " + std::to_string(frame) + " does not come after frame " + std::to_string(lastFrame)};
                lastFrame = frame;
                const json& input = Member(j, "input", "");
                if (!input.is_array()) throw Fault{"input must be a list of events, got " + codec::Shown(input)};
                auto& events = out.input[frame];
                for (std::size_t i = 0; i < input.size(); ++i)
                    events.push_back(EventOf(input[i], "frame " + std::to_string(frame) + ": input " + std::to_string(i) + ": "));
            } else if (j.contains("hash")) {
                StateHash h = HashOf(j["hash"]);
                // RecordedRun::Compare walks the hashes once from front to back, so their seconds
                // have to rise strictly.
                if (!out.hashes.empty() && h.second <= out.hashes.back().second)
                    throw Fault{"hash of second " + std::to_string(h.second) + " does not come after second " +
                                std::to_string(out.hashes.back().second)};
                out.hashes.push_back(std::move(h));
            } else if (j.contains("end")) {
                out.frames = CountOf(Member(j["end"], "frames", "end: "), "end: frames");
                out.last = HashOf(Member(j["end"], "hash", "end: "));
                // Input recorded after the last frame could never be played, so such a file is
                // refused.
                if (out.frames < lastFrame)
                    throw Fault{"the end at frame " + std::to_string(out.frames) + " comes before input of frame " +
                                std::to_string(lastFrame)};
                ended = true;
            } else {
                throw Fault{"expected a frame, hash or end line, got " + codec::Shown(j)};
            }
        }
    } catch (const Fault& fault) {
        error = file.string() + ": line " + std::to_string(number) + ": " + fault.what;
        return false;
    }
    if (number == 0) {
        error = file.string() + ": line 1: not a recording (the file is empty)";
        return false;
    }
    // Reached when the file stops between lines. One cut inside a line has already failed as bad
    // JSON.
    if (!ended) {
        error = file.string() + ": truncated after line " + std::to_string(number) +
                ": no end line (the recorded run did not finish, or the file was cut short)";
        return false;
    }
    return true;
}

}  // namespace app
