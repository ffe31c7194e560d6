#pragma once
// Opening an address in the browser or the store app. Only web addresses
// (http:// and https://) are opened; anything else (file:, intent:, a shell
// command, a blank) is refused with a log line. The address goes to SDL_OpenURL,
// never through a shell. Headless runs and tests swap the opener: the
// recorder keeps the addresses instead of starting a browser.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Url {
public:
    // Hands the address on; true when it was taken.
    using Opener = std::function<bool(const std::string& address)>;

    // True when the address was a web address and the opener took it.
    static bool Open(const std::string& address);
    // http:// or https:// (any case), a host, and no blanks or control characters.
    static bool IsWebAddress(const std::string& address);

    // Replaces the opener; an empty one restores the system browser.
    static void SetOpener(Opener opener);
    // Records every address (see recorded()) and opens nothing.
    static void UseRecorder();
    static const std::vector<std::string>& recorded();
    static void ClearRecorded();
};

}  // namespace platform
