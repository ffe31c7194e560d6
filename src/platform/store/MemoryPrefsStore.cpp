/*
 * Keeps the values in a sorted map, so All lists them in key order and they vanish with the
 * object. Writing an existing key replaces its value, whatever type it had, and Delete tells
 * whether the key existed.
 */
#include "platform/store/MemoryPrefsStore.h"

namespace platform {

std::optional<PrefValue> MemoryPrefsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<PrefEntry> MemoryPrefsStore::All() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

bool MemoryPrefsStore::Delete(const std::string& key) { return values_.erase(key) > 0; }

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

void MemoryPrefsStore::Write(const std::string& key, PrefValue value) { values_[key] = std::move(value); }

}  // namespace platform
