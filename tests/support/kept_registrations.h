#pragma once
// The process-wide registrations (assets, prefabs and their built copies,
// scenes) as a fixture found them, put back when it goes: stand-ins a test
// registers in place of the game's never reach the next test in the same
// process. A fixture holds one as its first member, so it is made before
// SetUp registers anything and goes after TearDown has dropped the world.
//
// In a program with the game's content, the content must be registered
// before one is made (the content registers once per process).
#include "platform/resources.h"
#include "platform/world.h"

class KeptRegistrations {
public:
    KeptRegistrations() : resources_(zel::Resources::registrations()), scenes_(zel::SceneRegistry::all()) {}
    ~KeptRegistrations() {
        zel::Resources::restore(std::move(resources_));
        zel::SceneRegistry::restore(std::move(scenes_));
    }
    KeptRegistrations(const KeptRegistrations&) = delete;
    KeptRegistrations& operator=(const KeptRegistrations&) = delete;

private:
    zel::Resources::Registrations resources_;
    zel::SceneRegistry::Table scenes_;
};
