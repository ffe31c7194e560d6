/*
 * Implements what stores share regardless of where they keep values: value-to-text conversion, the
 * check ahead of a write, and message routing. Set screens the value and passes it to the
 * subclass's Write, while a refusal goes through Report to the store's own reporter or, without
 * one, to the running engine's log or stderr.
 */
#include "platform/store/PrefsStore.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "platform/core/Engine.h"

namespace platform {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

std::string PrefValueToString(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        // to_chars writes no terminating zero, so the string is built from the range up to end;
        // 0.1f gives "0.1".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);  // shortest round-trip form
        return ec == std::errc{} ? std::string(buf, end) : std::string("?");
    }
    return std::get<std::string>(value);
}

void ReportToEngineLog(LogLevel level, const std::string& message) {
    if (Engine::HasCurrent()) {
        Engine::Current().log().Write(level, message);
        return;
    }
    std::cerr << "[" << Log::LevelName(level) << "] " << message << '\n';
}

PrefsStore::PrefsStore(PrefsReporter reporter) : reporter_(std::move(reporter)) {}

void PrefsStore::Set(const std::string& key, PrefValue value) {
    // Only NaN floats stop here; infinities go on to Write.
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        Report(LogLevel::Error, "saved progress: refused to store NaN under key \"" + key + "\"; the old value is kept");
        return;
    }
    Write(key, std::move(value));
}

void PrefsStore::Report(LogLevel level, const std::string& message) const {
    if (reporter_)
        reporter_(level, message);
    else
        ReportToEngineLog(level, message);
}

}  // namespace platform
