#pragma once
// Lifecycle bases of the game's managers, controls and single-instance views.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace Util {

// Every created singleton registers a reset here so a host shutting down (or a
// test starting afresh) can drop all process-wide state in reverse order.
// Header-only so that layers below the game (the engine's services) can use
// the bases without linking the game library.
class SingletonRegistry {
public:
    static void add(std::function<void()> reset) { resets().push_back(std::move(reset)); }
    // Destroys every instance, newest first.
    static void resetAll() {
        auto& r = resets();
        while (!r.empty()) {
            auto fn = std::move(r.back());
            r.pop_back();
            fn();
        }
    }

private:
    static std::vector<std::function<void()>>& resets() {
        static std::vector<std::function<void()>> r;
        return r;
    }
};

// Base of the managers. Init() runs inside construction, before Instance is
// set, so an Init must never ask for its own class's Instance.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (_instance) return *_instance;
        std::lock_guard<std::mutex> lock(_objLock);
        if (!_instance) {
            // A constructor that throws leaves _instance unset; the next
            // request tries again.
            auto created = std::make_unique<T>();
            created->Init();
            _instance = std::move(created);
            SingletonRegistry::add([] { _instance.reset(); });
        }
        return *_instance;
    }

    static bool Exists() { return _instance != nullptr; }

    virtual void Init() {}

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
    static inline std::mutex _objLock;
};

}  // namespace Util

// Base of the controls: constructed plainly, no Init in the lifecycle.
template <class T>
class ControlsBase {
public:
    virtual ~ControlsBase() = default;

    static T& Instance() {
        if (_instance) return *_instance;
        std::lock_guard<std::mutex> lock(_objLock);
        if (!_instance) {
            _instance = std::make_unique<T>();
            Util::SingletonRegistry::add([] { _instance.reset(); });
        }
        return *_instance;
    }

    static bool Exists() { return _instance != nullptr; }

private:
    static inline std::unique_ptr<T> _instance;
    static inline std::mutex _objLock;
};
