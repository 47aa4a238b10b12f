#pragma once
// Lifecycle bases of the game's managers, controls and single-instance views.
#include <atomic>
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
    // Classes may be created on different threads at once, each under its own
    // lock, so the list has a lock of its own.
    static void add(std::function<void()> reset) {
        std::lock_guard<std::mutex> guard(lock());
        resets().push_back(std::move(reset));
    }
    // Destroys every instance, newest first. A reset runs outside the lock:
    // a destructor may bring up (and so register) another singleton.
    static void resetAll() {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard<std::mutex> guard(lock());
                auto& r = resets();
                if (r.empty()) return;
                fn = std::move(r.back());
                r.pop_back();
            }
            fn();
        }
    }

private:
    static std::vector<std::function<void()>>& resets() {
        static std::vector<std::function<void()>> r;
        return r;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

// The published instance of a lazily created class: read without the
// creation lock by the first check, so the pointer is atomic and published
// only once the object is complete.
template <class T>
class PublishedInstance {
public:
    T* get() const { return m_ptr.load(std::memory_order_acquire); }
    void publish(std::unique_ptr<T> obj) {
        m_owner = std::move(obj);
        m_ptr.store(m_owner.get(), std::memory_order_release);
    }
    void reset() {
        m_ptr.store(nullptr, std::memory_order_release);
        m_owner.reset();
    }

private:
    std::atomic<T*> m_ptr{nullptr};
    std::unique_ptr<T> m_owner;
};

// Base of the managers. Init() runs inside construction, before Instance is
// set, so an Init must never ask for its own class's Instance.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (T* existing = _instance.get()) return *existing;
        std::lock_guard<std::mutex> lock(_objLock);
        if (!_instance.get()) {
            // A constructor or Init that throws leaves _instance unset; the
            // next request tries again.
            auto created = std::make_unique<T>();
            created->Init();
            _instance.publish(std::move(created));
            SingletonRegistry::add([] { _instance.reset(); });
        }
        return *_instance.get();
    }

    static bool Exists() { return _instance.get() != nullptr; }

    virtual void Init() {}

protected:
    Singleton() = default;

private:
    static inline PublishedInstance<T> _instance;
    static inline std::mutex _objLock;
};

}  // namespace Util

// Base of the controls: constructed plainly, no Init in the lifecycle.
template <class T>
class ControlsBase {
public:
    virtual ~ControlsBase() = default;

    static T& Instance() {
        if (T* existing = _instance.get()) return *existing;
        std::lock_guard<std::mutex> lock(_objLock);
        if (!_instance.get()) {
            _instance.publish(std::make_unique<T>());
            Util::SingletonRegistry::add([] { _instance.reset(); });
        }
        return *_instance.get();
    }

    static bool Exists() { return _instance.get() != nullptr; }

private:
    static inline Util::PublishedInstance<T> _instance;
    static inline std::mutex _objLock;
};
