#include "platform/kits/minimap/MiniMap.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/MiniMapMarker.h"
#include "platform/kits/minimap/MiniMapMarkers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

bool ValidZoom(float metres) { return std::isfinite(metres) && metres > 0; }

// Heading of a transform on the ground: degrees clockwise (seen from above)
// from +Z, 90 facing +X.
float HeadingOf(const Transform& t) {
    const Vector3 f = t.forward();
    if (std::fabs(f.x) < math::kEpsilon && std::fabs(f.z) < math::kEpsilon) return 0;
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

}  // namespace

void MiniMap::SetTarget(GameObject* newTarget) { target = newTarget; }

void MiniMap::SetZoom(float metres) {
    if (!ValidZoom(metres)) {
        engine().log().Error("MiniMap on " + gameObject()->Path() + ": zoom " + std::to_string(metres) +
                             " refused, it must be above 0 metres; keeping " + std::to_string(UsableZoom()));
        return;
    }
    zoom = goodZoom_ = metres;
}

float MiniMap::UsableZoom() {
    if (ValidZoom(zoom)) {
        goodZoom_ = zoom;
        return zoom;
    }
    // A bad value written straight into the field (scene data, automation).
    if (zoom != reportedZoom_ && !(std::isnan(zoom) && std::isnan(reportedZoom_))) {
        reportedZoom_ = zoom;
        engine().log().Error("MiniMap on " + gameObject()->Path() + ": zoom " + std::to_string(zoom) +
                             " must be above 0 metres; using " + std::to_string(goodZoom_));
    }
    return goodZoom_;
}

Vector2 MiniMap::WorldToMap(const Vector3& world) const {
    const RectTransform* box = GetComponent<RectTransform>();
    const float metres = ValidZoom(zoom) ? zoom : goodZoom_;
    const float unitsPerMetre = box ? box->rect().width / metres : 0;
    Vector2 d{world.x - center_.x, world.z - center_.y};
    if (rotateWithTarget && heading_ != 0) {
        // Turn the world so that the target's heading points up the map.
        const float h = heading_ * math::kDeg2Rad, c = std::cos(h), s = std::sin(h);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return d * unitsPerMetre;
}

const MiniMapIcon* MiniMap::FindIcon(const MiniMapMarker& marker) const {
    for (const MiniMapIcon& e : icons_)
        if (e.marker.identity() == &marker) return &e;
    return nullptr;
}

void MiniMap::Awake() {
    if (!GetComponent<RectTransform>())
        engine().log().Error("MiniMap on " + gameObject()->Path() + " has no RectTransform: its icons cannot be placed");
    engine().System<MiniMapMarkers>().AddMap(*this);
}

void MiniMap::OnDestroy() {
    if (MiniMapMarkers* list = engine().FindSystem<MiniMapMarkers>()) list->RemoveMap(*this);
    // The icons are children of the map and go with it.
    icons_.clear();
}

void MiniMap::LateUpdate() { Refresh(); }

void MiniMap::Refresh() {
    UsableZoom();
    if (GameObject* t = target.get()) {
        const Vector3 p = t->transform().position();
        center_ = {p.x, p.z};
        heading_ = rotateWithTarget ? HeadingOf(t->transform()) : 0;
    }
    PlaceCamera();

    const RectTransform* box = GetComponent<RectTransform>();
    if (!box) return;
    const Vector2 half = box->rect().size() * 0.5f;
    const auto& markers = engine().System<MiniMapMarkers>().markers();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (i == icons_.size()) icons_.push_back({markers[i], MakeIcon(*markers[i])});
        PlaceIcon(icons_[i], *markers[i], half);
    }
}

void MiniMap::PlaceCamera() {
    Camera* cam = mapCamera.get();
    if (!cam) return;
    Vector3 above{center_.x, cameraHeight, center_.y};
    if (GameObject* t = target.get()) above.y += t->transform().position().y;
    // Pitched straight down, then turned so the top of its view is the map's up.
    cam->transform()->SetPositionAndRotation(above, math::Euler(90, heading_, 0));
    cam->orthographic = true;
    const RectTransform* box = GetComponent<RectTransform>();
    const Rect r = box ? box->rect() : Rect{};
    const float metres = ValidZoom(zoom) ? zoom : goodZoom_;
    if (r.width > 0 && r.height > 0) {
        cam->SetAspect(r.width / r.height);
        cam->orthographicSize = metres * 0.5f * r.height / r.width;
    } else {
        cam->orthographicSize = metres * 0.5f;
    }
}

void MiniMap::PlaceIcon(MiniMapIcon& entry, const MiniMapMarker& marker, Vector2 half) {
    const Transform& where = *marker.transform();
    Vector2 p = WorldToMap(where.position());
    bool visible = marker.visible();
    bool clamped = false;

    // The icon stays wholly inside the map: its centre keeps half its size from the edge.
    const float inset = std::max(marker.size, 0.0f) * 0.5f;
    const Vector2 edge{std::max(half.x - inset, 0.0f), std::max(half.y - inset, 0.0f)};
    if (round) {
        const float radius = std::min(edge.x, edge.y);
        const float length = glm::length(p);
        if (length > radius) {
            clamped = true;
            p = length > 0 ? p * (radius / length) : p;
        }
    } else if (std::fabs(p.x) > edge.x || std::fabs(p.y) > edge.y) {
        clamped = true;
        // Slide it back toward the centre onto the edge, keeping its bearing.
        float s = 1;
        if (std::fabs(p.x) > edge.x) s = std::min(s, edge.x / std::fabs(p.x));
        if (std::fabs(p.y) > edge.y) s = std::min(s, edge.y / std::fabs(p.y));
        p *= s;
    }
    if (clamped && !marker.clampToBorder) visible = false;

    entry.position = p;
    entry.clamped = clamped && visible;
    entry.visible = visible;
    entry.rotation = marker.rotateWithObject ? HeadingOf(where) - heading_ : 0;

    GameObject* icon = entry.icon.get();
    if (!icon) {
        // Something removed the icon object: make it again rather than lose the marker.
        icon = MakeIcon(marker);
        entry.icon = icon;
    }
    if (visible) {
        if (auto* rect = icon->GetComponent<RectTransform>()) {
            rect->anchoredPosition = p;
            rect->sizeDelta = {marker.size, marker.size};
        }
        if (auto* image = icon->GetComponent<Image>()) {
            image->color = marker.color;
            image->sprite = marker.icon;
        }
        // UI rotations run counter-clockwise about the screen's normal.
        icon->transform().SetLocalEulerAngles({0, 0, -entry.rotation});
    }
    icon->SetActive(visible);
}

GameObject* MiniMap::MakeIcon(const MiniMapMarker& marker) {
    GameObject* icon = engine().CreateGameObject("Icon " + marker.gameObject()->name);
    icon->SetActive(false);
    icon->transform().SetParent(transform(), false);
    icon->layer = gameObject()->layer;
    auto* rect = icon->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {marker.size, marker.size};
    auto* image = icon->AddComponent<Image>();
    image->color = marker.color;
    image->sprite = marker.icon;
    image->raycastTarget = false;  // icons never take touches meant for the map's buttons
    return icon;
}

void MiniMap::ForgetMarker(std::size_t index, const MiniMapMarker& marker) {
    if (index >= icons_.size()) return;  // its icon was never made
    MiniMapIcon& entry = icons_[index];
    if (entry.marker.identity() != &marker) {
        // The lists went out of step (cannot happen while every map hears every
        // removal); rebuild the icons from scratch rather than show wrong ones.
        for (MiniMapIcon& e : icons_)
            if (GameObject* go = e.icon.get()) {
                go->SetActive(false);
                engine().Destroy(go);
            }
        icons_.clear();
        return;
    }
    if (GameObject* go = entry.icon.get()) {
        go->SetActive(false);  // not drawn even if removal waits for the end of the frame
        engine().Destroy(go);
    }
    icons_.erase(icons_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform

using platform::MiniMap;
MECHA_COMPONENT(MiniMap) {
    t.Priority(MiniMap::kLateOrder);
    t.Field("target", &MiniMap::target);
    t.Field("zoom", &MiniMap::zoom);
    t.Field("rotateWithTarget", &MiniMap::rotateWithTarget);
    t.Field("round", &MiniMap::round);
    t.Field("mapCamera", &MiniMap::mapCamera);
    t.Field("cameraHeight", &MiniMap::cameraHeight);
    t.Op("SetTarget", &MiniMap::SetTarget);
    t.Op("SetZoom", &MiniMap::SetZoom);
}
