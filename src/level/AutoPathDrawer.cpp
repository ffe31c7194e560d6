/*
 * Keeps a guide line laid along the walkable route to the current target. Awake reads the saved
 * task index, and Start, which needs it, turns it into a target from locPosition. From then on
 * FixedUpdate queries the route into the shared path, copies its corners to the line and picks a
 * texture tiling. The Change and Pause methods only alter the state that the next physics step
 * reads, so they can be called between steps.
 */
#include "level/AutoPathDrawer.h"

#include <stdexcept>
#include <string>

#include "common/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Renderer.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Vector3;

void AutoPathDrawer::Awake() { levelNo = platform::Prefs::GetInt(keys::CurrentLevel_OpenWorld); }

void AutoPathDrawer::Start() {
    // With three targets the indexes 0 to 2 pass and 3 throws. A negative index is caught before
    // the cast below would turn it into a huge one.
    if (levelNo < 0 || levelNo >= static_cast<int>(locPosition.size()))
        throw std::out_of_range("locPosition of " + platform::Engine::Describe(this) + " has " +
                                std::to_string(locPosition.size()) + " targets, none for task index " +
                                std::to_string(levelNo));
    destinationPos = locPosition[static_cast<std::size_t>(levelNo)];
    // A renderer assigned in the scene wins over the object's own.
    if (!lineRenderer) lineRenderer = GetComponent<platform::LineRenderer>();
    path.ClearCorners();
    // Fetches the material early. A null result is ignored here because each later use asks again.
    if (doTextureAnimation) TextureMaterial();
}

// The two switches are independent: with drawing paused the texture can still scroll along the
// line last laid.
void AutoPathDrawer::FixedUpdate() {
    if (isDrawing) Redraw();
    if (doTextureAnimation) ScrollTexture();
}

// Offset shifts only the start of the query. The distance that Redraw measures for the tiling
// leaves it out.
void AutoPathDrawer::CalculatePath() {
    platform::NavMesh::CalculatePath(startPos->position() + Offset, destinationPos->position(),
                                     platform::NavMesh::AllAreas, path);
}

void AutoPathDrawer::Redraw() {
    CalculatePath();
    // The line is laid before the tiling is chosen, so a faulty tiling list
    // (reported below) still leaves the route on screen.
    DrawPath(path.corners);
    // The texture tiles more densely the farther the target; on a band's
    // exact edge the previous tiling stays.
    const float d = glm::distance(startPos->position(), destinationPos->position());
    // Stays -1 on an edge: a distance of exactly 110 fails both d > 110 and d < 110. A distance of
    // 90 gives band 2.
    int band = -1;
    if (d > 150) band = 0;
    else if (d > 110 && d < 150) band = 1;
    else if (d > 70 && d < 110) band = 2;
    else if (d > 40 && d < 70) band = 3;
    else if (d > 15 && d < 40) band = 4;
    else if (d < 15) band = 5;
    if (band >= 0) {
        // Only the band in use is checked, so a list of four values works until the distance drops
        // below 40 and band 4 is wanted.
        if (band >= static_cast<int>(tilling.size()))
            throw std::out_of_range("tilling of " + platform::Engine::Describe(this) + " has " +
                                    std::to_string(tilling.size()) + " values, " + std::to_string(kTillingBands) +
                                    " needed (distance band " + std::to_string(band) + ")");
        if (platform::Material* m = TextureMaterial()) m->SetMainTextureScale({tilling[static_cast<std::size_t>(band)], 1});
    }
}

// Setting the count first drops corners left from a longer route. An empty route sets it to zero,
// which clears the line.
void AutoPathDrawer::DrawPath(const std::vector<Vector3>& wayPoint) {
    platform::LineRenderer& line = *lineRenderer;
    line.SetPositionCount(static_cast<int>(wayPoint.size()));
    for (int i = 0; i < static_cast<int>(wayPoint.size()); ++i) line.SetPosition(i, wayPoint[static_cast<std::size_t>(i)]);
}

void AutoPathDrawer::ScrollTexture() {
    // Scaled by time, so the default speed of -0.5 moves the offset by -1 in two seconds. It adds
    // up even while no material is found.
    uvOffset += Animationspeed * platform::Time::deltaTime();
    if (platform::Material* m = TextureMaterial()) m->SetTextureOffset(platform::Material::kMainTex, uvOffset);
}

platform::Material* AutoPathDrawer::TextureMaterial() {
    // Scrolling switched on after the first frame finds its material here.
    if (!material) {
        auto* renderer = GetComponent<platform::Renderer>();
        if (!renderer || !renderer->sharedMaterial()) return nullptr;
        // Kept after the first find, so a later change of the renderer's material is not picked up
        // while this one is set.
        material = &renderer->material();
    }
    return material.get();
}

void AutoPathDrawer::ChangeDestination(platform::Transform* destPoint) { destinationPos = destPoint; }
// Moves the object that is the current target instead of choosing another. After Start that object
// is an entry of locPosition, so the entry moves with it.
void AutoPathDrawer::ChangeDestination(const Vector3& destPoint) { destinationPos->SetPosition(destPoint); }
void AutoPathDrawer::ChangeStartingPoint(platform::Transform* startPoint) { startPos = startPoint; }
// Moves the object behind startPos itself, not just the start of the route.
void AutoPathDrawer::ChangeStartingPoint(const Vector3& startPoint) { startPos->SetPosition(startPoint); }

// The argument is the state to take: false pauses, true resumes. The line stays visible either
// way.
void AutoPathDrawer::PauseDrawing(bool draw) { isDrawing = draw; }

void AutoPathDrawer::PauseAndDisableLine(bool draw_enable) {
    isDrawing = draw_enable;
    lineRenderer->SetEnabled(draw_enable);
}

void AutoPathDrawer::DisbaleDrawingTillTime(float delayTime) { StartCoroutine(HideLineFor(delayTime)); }

// Ends with both drawing and the line on, whatever their state was before the call.
platform::Coroutine AutoPathDrawer::HideLineFor(float delayTime) {
    PauseAndDisableLine(false);
    co_await platform::WaitForSeconds{delayTime};
    PauseAndDisableLine(true);
}

// Stopping keeps uvOffset, so scrolling resumes where it left off.
void AutoPathDrawer::StartTextureAnimation(bool start) { doTextureAnimation = start; }

// Of the overloaded methods only the forms that take an object are registered here; the Vector3
// forms are not.
MECHA_COMPONENT(AutoPathDrawer) {
    using platform::ArgType;
    using platform::GameObject;
    using platform::Ref;
    using platform::Value;
    t.Field("lineRenderer", &AutoPathDrawer::lineRenderer);
    t.Field("startPos", &AutoPathDrawer::startPos);
    t.Field("destinationPos", &AutoPathDrawer::destinationPos);
    t.Field("Offset", &AutoPathDrawer::Offset);
    t.Field("doTextureAnimation", &AutoPathDrawer::doTextureAnimation);
    t.Field("Animationspeed", &AutoPathDrawer::Animationspeed);
    t.Field("material", &AutoPathDrawer::material);
    t.Field("tilling", &AutoPathDrawer::tilling);
    t.Field("uvOffset", &AutoPathDrawer::uvOffset);
    t.Field("isDrawing", &AutoPathDrawer::isDrawing);
    t.Field("locPosition", &AutoPathDrawer::locPosition);
    t.Field("levelNo", &AutoPathDrawer::levelNo);
    // Scene events pass the point's object; its transform is the point.
    t.Op("ChangeDestination", ArgType::Object, [](AutoPathDrawer& self, const Value& v) {
        self.ChangeDestination(&std::get<Ref<GameObject>>(v)->transform());
    });
    t.Op("ChangeStartingPoint", ArgType::Object, [](AutoPathDrawer& self, const Value& v) {
        self.ChangeStartingPoint(&std::get<Ref<GameObject>>(v)->transform());
    });
    t.Op("PauseDrawing", &AutoPathDrawer::PauseDrawing);
    t.Op("PauseAndDisableLine", &AutoPathDrawer::PauseAndDisableLine);
    t.Op("DisbaleDrawingTillTime", &AutoPathDrawer::DisbaleDrawingTillTime);
    t.Op("StartTextureAnimation", &AutoPathDrawer::StartTextureAnimation);
    t.Op("CalculatePath", static_cast<void (AutoPathDrawer::*)()>(&AutoPathDrawer::CalculatePath));
}

}  // namespace game
