#pragma once
#include "platform/object.h"

namespace Engine {

// A process-wide host object for routines that must outlive scenes.
class MonoManager : public zel::Component {
public:
    // Creates the surviving "MonoManager" object when none is alive. Null,
    // logged, when there is no world to put it in.
    static MonoManager* Instance();

private:
    static inline zel::Ref<MonoManager> m_instance;
};

}  // namespace Engine
