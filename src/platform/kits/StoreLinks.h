#pragma once
// The store and policy pages the menus and dialogs open. Every address is a
// setting under "links." (see data/settings.json):
//   rateUs         the game's own store page, where the player rates it
//   developerPage  the developer's page in the store
//   moreGames      the developer's other games
//   privacyPolicy, terms
//   otherGames     a list of store addresses of single other games (house ads)
// Opening goes through Url, so only web addresses are ever opened.
#include <string>
#include <vector>

namespace platform {

class StoreLinks {
public:
    static constexpr const char* kRateUs = "rateUs";
    static constexpr const char* kDeveloperPage = "developerPage";
    static constexpr const char* kMoreGames = "moreGames";
    static constexpr const char* kPrivacyPolicy = "privacyPolicy";
    static constexpr const char* kTerms = "terms";

    // The address of "links.<link>"; empty when the setting is missing.
    static std::string Address(const std::string& link);
    // Opens "links.<link>"; false (with a log line) when it is missing or refused.
    static bool Open(const std::string& link);

    static bool RateUs() { return Open(kRateUs); }
    static bool DeveloperPage() { return Open(kDeveloperPage); }
    static bool MoreGames() { return Open(kMoreGames); }
    static bool PrivacyPolicy() { return Open(kPrivacyPolicy); }
    static bool Terms() { return Open(kTerms); }

    // "links.otherGames": the strings of the list, in order.
    static std::vector<std::string> OtherGames();
};

}  // namespace platform
