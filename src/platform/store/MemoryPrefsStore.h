#pragma once
// A saved-progress store that lives only as long as the process: the store
// used when none was chosen, in tests, and when no database can be opened.
#include <map>

#include "platform/store/PrefsStore.h"

namespace platform {

class MemoryPrefsStore : public PrefsStore {
public:
    explicit MemoryPrefsStore(PrefsReporter reporter = {}) : PrefsStore(std::move(reporter)) {}

    std::optional<PrefValue> Get(const std::string& key) const override;
    std::vector<PrefEntry> All() const override;
    bool Delete(const std::string& key) override;
    void DeleteAll() override;

protected:
    void Write(const std::string& key, PrefValue value) override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace platform
