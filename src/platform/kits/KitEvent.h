#pragma once
// An event a kit raises for the game: a list of listeners, each added with
// Subscribe and removed again with the token it returned. Raising calls the
// listeners present when the raise began, in the order they subscribed; one
// removed meanwhile (even by an earlier listener) is skipped, one added
// meanwhile waits for the next raise. A listener that throws is logged with
// the event's name, and the others still run.
//
//     KitEvent<int> shown{"interstitialShown"};
//     auto token = shown.Subscribe([](int placement) { ... });
//     shown.Unsubscribe(token);
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/kits/KitLog.h"

namespace platform {

using ListenerToken = std::uint64_t;

template <class... Args>
class KitEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit KitEvent(std::string name = "event") : name_(std::move(name)) {}
    KitEvent(const KitEvent&) = delete;
    KitEvent& operator=(const KitEvent&) = delete;

    // A token that is never 0.
    ListenerToken Subscribe(Listener listener) {
        const ListenerToken token = nextToken_++;
        listeners_.push_back({token, std::make_shared<Listener>(std::move(listener))});
        return token;
    }
    // False when the token is unknown (already removed, or never given).
    bool Unsubscribe(ListenerToken token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->token == token) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    const std::string& name() const { return name_; }

    void Raise(Args... args) {
        const std::vector<Entry> present = listeners_;
        for (const Entry& e : present) {
            if (!Subscribed(e.token)) continue;
            try {
                (*e.fn)(args...);
            } catch (const std::exception& ex) {
                KitError("event " + name_ + ": a listener threw: " + ex.what());
            } catch (...) {
                KitError("event " + name_ + ": a listener threw an unknown exception");
            }
        }
    }

private:
    struct Entry {
        ListenerToken token;
        std::shared_ptr<Listener> fn;  // shared: a listener may unsubscribe itself while it runs
    };
    bool Subscribed(ListenerToken token) const {
        for (const Entry& e : listeners_)
            if (e.token == token) return true;
        return false;
    }
    std::string name_;
    std::vector<Entry> listeners_;
    ListenerToken nextToken_ = 1;
};

}  // namespace platform
