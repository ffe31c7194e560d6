#pragma once
// An event of a UI element (a click, a slider change, a drag) with the
// listeners it calls: bindings from scene data, which name a target object,
// optionally a component type, an operation and optionally a fixed argument,
// and functions added by code.
//
//   "onClick": [{"target": {"ref": "/Canvas/Levels"}, "component": "LevelSelection",
//                "operation": "ButtonClick", "arg": "left"}]
//
// A binding without "arg" passes the event's own value (a slider's new value,
// a toggle's state), or nothing for events that have none. The loader checks
// every binding: the target must exist and carry the operation, and the
// argument must fit the operation's type. Bindings call their operation
// through the registry whether or not the target is active, as a scene-wired
// call would; a target removed since then is skipped with a log line.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Value.h"

namespace platform {

class Behaviour;

struct EventBinding {
    Ref<GameObject> target;
    std::string component;  // empty: the first component that has the operation
    std::string operation;
    bool hasArg = false;
    Value arg;

    // The component the binding reaches on its target, or nullptr.
    Behaviour* Receiver() const;
};

class UiEvent {
public:
    using Listener = std::function<void(const Value&)>;

    // `valueType`: the type of the value the event passes (None for a click).
    explicit UiEvent(ArgType valueType = ArgType::None) : valueType_(valueType) {}

    std::vector<EventBinding> bindings;

    // Listeners added in code; the returned id removes one again.
    int AddListener(std::function<void()> listener);
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every binding in order, then every listener. A listener that throws
    // is logged and the others still run.
    void Invoke(const Value& value = {}) const;

    ArgType valueType() const { return valueType_; }
    bool empty() const { return bindings.empty() && listeners_.empty(); }

private:
    ArgType valueType_;
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

// A list of bindings; the event's value type is the field's own.
template <>
struct FieldCodec<UiEvent> {
    static std::string TypeName() { return "event"; }
    static void Read(const json& j, UiEvent& out, ReadContext& ctx);
    static json Write(const UiEvent& e);
    static void Copy(UiEvent& dst, const UiEvent& src, const RefRemap& remap);
};

}  // namespace platform
