/*
 * Looks up page addresses in the settings and passes them to Url::Open, which decides whether each
 * may be opened. OtherGames only returns its list and doesn't check the addresses.
 */
#include "platform/kits/StoreLinks.h"

#include "platform/kits/KitLog.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"

namespace platform {

std::string StoreLinks::Address(const std::string& link) { return Settings::GetString("links." + link); }

bool StoreLinks::Open(const std::string& link) {
    const std::string address = Address(link);
    // A missing setting, an empty one and one of the wrong type all arrive here as an empty
    // string.
    if (address.empty()) {
        KitWarning("links: no address for '" + link + "' (setting links." + link + " in " + Settings::kFileName + ")");
        return false;
    }
    return Url::Open(address);
}

std::vector<std::string> StoreLinks::OtherGames() {
    const Settings::json list = Settings::GetJson("links.otherGames", Settings::json::array());
    std::vector<std::string> out;
    if (!list.is_array()) {
        KitWarning("settings: 'links.otherGames' must be a list of addresses, not " + list.dump());
        return out;
    }
    // A bad entry costs only itself; the others keep their order.
    for (const auto& entry : list) {
        if (entry.is_string()) out.push_back(entry.get<std::string>());
        else KitWarning("settings: 'links.otherGames' holds " + entry.dump() + ", not an address; skipped");
    }
    return out;
}

}  // namespace platform
