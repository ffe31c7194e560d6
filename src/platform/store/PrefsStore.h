#pragma once
// A saved-progress store: integers, floats and strings by case-sensitive key.
// A key holds one value of one type at a time, the type of its last write.
// Game code reaches the current store through the static calls of Prefs; the
// stores themselves (in memory, SQLite) implement this interface.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

enum class PrefType { Int, Float, String };

// Alternative index matches PrefType.
using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

const char* PrefTypeName(PrefType type);
// The value as text: ints in decimal, floats with the digits needed to read
// back the same float, strings as they are.
std::string PrefValueToString(const PrefValue& value);

// Where a store reports what went wrong (a damaged database moved aside, a
// failed write). An empty reporter means ReportToEngineLog.
using PrefsReporter = std::function<void(LogLevel, const std::string&)>;

// The running engine's log when there is one, otherwise stderr.
void ReportToEngineLog(LogLevel level, const std::string& message);

class PrefsStore {
public:
    explicit PrefsStore(PrefsReporter reporter = {});
    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The value under `key`, or nothing when the key is absent.
    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
    // Replaces the value (and the type) under `key`; visible at once to every
    // later Get. A NaN float is refused with a report and the old value stays:
    // it cannot be stored faithfully and would only poison later arithmetic.
    void Set(const std::string& key, PrefValue value);
    // Every key with its value, sorted by key (byte order).
    virtual std::vector<PrefEntry> All() const = 0;
    // Removes one key; false when it was absent. For tools only.
    virtual bool Delete(const std::string& key) = 0;
    // Removes every key. For tools only.
    virtual void DeleteAll() = 0;

protected:
    virtual void Write(const std::string& key, PrefValue value) = 0;
    void Report(LogLevel level, const std::string& message) const;

private:
    PrefsReporter reporter_;
};

}  // namespace platform
