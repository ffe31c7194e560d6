/*
 * Checks that an address is a web address, then hands it to a replaceable opener: the system's, a
 * recorder or one supplied by the caller. The check comes before the opener is chosen, so it holds
 * for each of them. The opener and the recorded list are shared by the whole process.
 */
#include "platform/kits/Url.h"

#include <cctype>

#include <SDL_error.h>
#include <SDL_misc.h>

#include "platform/kits/KitLog.h"

namespace platform {

namespace {
constexpr std::size_t kMaxAddressLength = 2048;

bool SystemOpen(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    KitError("url: the system could not open " + address + ": " + SDL_GetError());
    return false;
}

std::vector<std::string>& Recorded() {
    static std::vector<std::string> list;
    return list;
}

Url::Opener& CurrentOpener() {
    static Url::Opener opener = SystemOpen;
    return opener;
}

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Url::IsWebAddress(const std::string& address) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    std::size_t rest;
    if (StartsWithNoCase(address, "https://")) rest = 8;
    else if (StartsWithNoCase(address, "http://")) rest = 7;
    else return false;
    // A host must follow the scheme.
    return rest < address.size() && address[rest] != '/' && address[rest] != '?' && address[rest] != '#';
}

bool Url::Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        // Quote it as JSON would, so a blank or a control character shows.
        std::string shown;
        // At most 200 characters are logged. A tab, byte 9, shows as \x09.
        for (unsigned char c : address.substr(0, 200)) {
            if (c < 0x20 || c == 0x7f) {
                static const char* hex = "0123456789abcdef";
                shown += "\\x";
                shown += hex[c >> 4];
                shown += hex[c & 15];
            } else {
                shown += static_cast<char>(c);
            }
        }
        KitWarning("url: refused to open \"" + shown + "\": only http:// and https:// addresses are opened");
        return false;
    }
    return CurrentOpener()(address);
}

// An empty std::function would throw when called, so it is never stored.
void Url::SetOpener(Opener opener) { CurrentOpener() = opener ? std::move(opener) : Opener(SystemOpen); }

void Url::UseRecorder() {
    // Returns true, so callers go on as if a browser had opened.
    CurrentOpener() = [](const std::string& address) {
        Recorded().push_back(address);
        KitInfo("url: recorded " + address + " (no browser in this run)");
        return true;
    };
}

const std::vector<std::string>& Url::recorded() { return Recorded(); }
void Url::ClearRecorded() { Recorded().clear(); }

}  // namespace platform
