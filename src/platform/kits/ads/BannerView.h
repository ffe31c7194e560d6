#pragma once
// The game's handle on its banner: made empty, handed to AdsSdk::ShowBanner
// and HideBanner. It outlives nothing it should not: the SDK only holds a weak
// reference, so a view dropped while a banner request waits is simply
// forgotten.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class BannerView {
public:
    BannerView() : state_(std::make_shared<State>()) {}

    // True while the banner object is on screen.
    bool isShown() const { return static_cast<bool>(state_->object); }
    // True from a show request until the hide, also while the SDK still starts.
    bool isRequested() const { return state_->requested; }
    GameObject* bannerObject() const { return state_->object.get(); }
    int placement() const { return state_->placement; }

private:
    friend class AdsSdk;
    struct State {
        Ref<GameObject> object;
        int placement = 0;
        bool requested = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
