#pragma once
// Dresses every form in the skin of the robot chosen in the menu. Before its
// first frame it reads the saved robot index "VehicleIndex" into `vIndex` and
// puts entry `vIndex` of each material list on the listed renderers: the
// robot's, the car's, the dinosaur's (body slots 0 and 1, metal parts), the
// helicopter's, and the dinosaur change model's three slots.
//
// A saved index that a material list does not reach (a robot added to the
// menu before its skins) leaves that list's renderers as they are; the lists
// skipped are named in one log line.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
}

namespace game {

class TransformationTexturing : public platform::Behaviour {
public:
    using Objects = std::vector<platform::Ref<platform::GameObject>>;
    using Materials = std::vector<platform::Ref<platform::Material>>;

    Objects _RobotBody;
    Materials _RobotBodyMat;
    Objects _FerrariBody;
    Materials _FerrariMat;
    Objects HeliBody;
    Materials _HeliBodyMat;
    Objects DinoBody;
    Objects DinoMetalBody;
    platform::Ref<platform::GameObject> DinoTransformBody;
    Materials _DinoBodyMat;
    Materials _DinoBodyMat_2;
    Materials _DinoMetalBodyMat;
    int vIndex = 0;

    void Start() override;
};

}  // namespace game
