#pragma once
// A mini-map: a UI element (its RectTransform, inside a canvas) that shows the
// world around a followed target from above. The map's centre is the target's
// position on the ground (X, Z); `zoom` metres of the world fit across the
// map's width. North (+Z) is up, or with rotateWithTarget the target's heading
// is up.
//
// Each live MiniMapMarker gets an icon: a child UI object of the map with a
// RectTransform and an Image, placed at the marker's map position, so the
// canvas draws it like any other image. The icons are placed in LateUpdate,
// after the frame's movement (the map runs late among the late updates).
//
// An optional top-down camera (mapCamera) is kept above the centre, turned
// with the map and sized so that its view spans the same `zoom` metres; the
// map's background can show what it sees.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace platform {

class MiniMapMarker;
class RectTransform;

// One marker's icon on a map, as last placed.
struct MiniMapIcon {
    Ref<MiniMapMarker> marker;
    Ref<GameObject> icon;      // the UI object under the map
    Vector2 position{0, 0};    // canvas units from the map's centre, y up
    float rotation = 0;        // degrees clockwise on the map
    bool visible = false;      // drawn this frame
    bool clamped = false;      // held on the edge
};

class MiniMap : public Behaviour {
public:
    static constexpr float kDefaultZoom = 100;
    static constexpr int kLateOrder = 1000;  // after cameras and followers

    Ref<GameObject> target;
    float zoom = kDefaultZoom;     // metres across the map's width
    bool rotateWithTarget = false;
    bool round = false;            // the map is a disc of its smaller side
    Ref<Camera> mapCamera;
    float cameraHeight = 100;      // metres above the target

    void SetTarget(GameObject* newTarget);
    // Takes effect at once; a zoom that is not above 0 is refused (logged).
    void SetZoom(float metres);

    // The world point (X, Z) at the map's centre and the heading (degrees
    // clockwise from +Z) shown as up, as of the last placement.
    Vector2 center() const { return center_; }
    float heading() const { return heading_; }
    // Canvas units from the map's centre of a world point, not limited to the map.
    Vector2 WorldToMap(const Vector3& world) const;

    const std::vector<MiniMapIcon>& icons() const { return icons_; }
    const MiniMapIcon* FindIcon(const MiniMapMarker& marker) const;

    // Places the centre, the camera and every icon now (LateUpdate does it each frame).
    void Refresh();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The marker list tells the map that the marker at `index` left.
    void ForgetMarker(std::size_t index, const MiniMapMarker& marker);

private:
    float UsableZoom();
    void PlaceCamera();
    void PlaceIcon(MiniMapIcon& entry, const MiniMapMarker& marker, Vector2 half);
    GameObject* MakeIcon(const MiniMapMarker& marker);

    Vector2 center_{0, 0};
    float heading_ = 0;
    float goodZoom_ = kDefaultZoom;  // last valid zoom, kept when a bad one is set
    float reportedZoom_ = 0;         // the bad value last logged, so it is logged once
    std::vector<MiniMapIcon> icons_;  // icons_[i] belongs to the marker list's markers()[i]
};

}  // namespace platform
