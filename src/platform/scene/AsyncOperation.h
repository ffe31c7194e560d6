#pragma once
// A scene loading in the background: the new scene is built outside the
// running one a share per frame, then switched in at the end of a frame.
//
//     auto load = SceneManager::Current().LoadSceneAsync("GamePlay");
//     ...every frame: loadingBar.fillAmount = load->progress();
#include <string>
#include <vector>

namespace platform {

class AsyncOperation {
public:
    // Progress of the build, 0..kReadyProgress, and 1 once the scene is switched in.
    static constexpr float kReadyProgress = 0.9f;

    float progress() const { return progress_; }
    // True once the scene is switched in, or the load failed.
    bool isDone() const { return done_; }
    // While false, a finished build waits at kReadyProgress and the running scene stays.
    bool allowSceneActivation = true;

    bool failed() const { return failed_; }
    const std::vector<std::string>& faults() const { return faults_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::string> faults_;
};

}  // namespace platform
