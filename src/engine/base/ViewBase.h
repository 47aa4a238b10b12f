#pragma once
// Base of the scene components of which at most one may live at a time.
#include <string>

#include "platform/log.h"
#include "platform/object.h"

// A component registers itself when it is created (awake). A destroyed
// component counts as absent, so the same view in a scene loaded again takes
// its place; nothing ever unregisters. A derived class that overrides awake()
// calls ViewBase<T>::awake() first.
template <class T>
class ViewBase : public zel::Component {
public:
    // The registered component, or null; never creates one.
    static T* Instance() { return _instance.get(); }
    // False until the first registration, then true for good.
    static bool Exists() { return _exists; }

    void awake() override { Register(); }

    // False when another live component of this class is registered: that
    // one stays, and this one lives on unregistered.
    bool Register() {
        T* self = static_cast<T*>(this);
        T* current = _instance.get();
        if (!current) {
            _instance.reset(self);
            _exists = true;
            return true;
        }
        if (current == self) return true;
        zel::log::error("registered view on object '" +
                        (current->game_object() ? current->game_object()->name() : std::string()) + "'");
        zel::log::error("Can't have two instances of a view");
        return false;
    }

private:
    static inline zel::Ref<T> _instance;
    static inline bool _exists = false;
};
