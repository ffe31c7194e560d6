#pragma once
// A small UI world for the tests: an engine with a 1280 x 720 screen, a
// canvas of one pixel per unit, elements placed by their bottom-left corner,
// and a reader that loads component fields from JSON as the scene loader does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

using namespace platform;

// Resolves paths in the running scene; fixups run in Finish().
class FieldReader : public ReadContext {
public:
    explicit FieldReader(Engine& engine) : engine_(engine) {}
    GameObject& ResolvePath(const std::string& path) override {
        GameObject* go = engine_.FindByPath(path);
        if (!go) throw FieldError("no object at " + path);
        return *go;
    }
    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        throw FieldError("no " + kind + " " + name);
    }
    void Defer(std::function<void()> fixup) override { deferred_.push_back(std::move(fixup)); }

    // Reads one field of `component` and resolves its references.
    void Read(Behaviour& component, const std::string& field, const json& value) {
        const FieldInfo* f = component.type().FindField(field);
        if (!f) throw FieldError("no field " + field);
        f->read(component, value, *this);
        auto pending = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : pending) fn();
    }

private:
    Engine& engine_;
    std::vector<std::function<void()>> deferred_;
};

class UiTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    EventSystem& events = engine.System<EventSystem>();
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    FieldReader reader{engine};

    void SetUp() override {
        events.readDevices = false;
        canvasObject = engine.CreateGameObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }

    // An element with its bottom-left corner at `at` (in its parent) and `size`.
    GameObject* Element(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return go;
    }
    // The same with an Image that catches pointers.
    GameObject* Panel(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = Element(name, at, size, parent);
        go->AddComponent<Image>();
        return go;
    }
};

}  // namespace uitest
