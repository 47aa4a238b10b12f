#pragma once
// The application: one world, the content, the saves, and the shutdown a
// phone app goes through (components disabled and destroyed, so the saves
// made on switch-off happen).
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "platform/world.h"

namespace app {

// The first scene the engine opens.
inline constexpr const char* kLoadScene = "LoadScene";

class App {
public:
    explicit App(Options options);
    ~App();

    // Data dir, store, content, world, first scene. False when the data dir
    // cannot be used (the reason is logged).
    bool start();
    void frame(float dt);
    // Disables and destroys every component, then drops the managers.
    void shutdown();

    zel::World& world() { return *world_; }
    const Options& options() const { return options_; }
    uint64_t frames() const { return frames_; }

    // The closing line of a headless run.
    nlohmann::ordered_json report() const;

private:
    Options options_;
    std::unique_ptr<zel::World> world_;
    uint64_t frames_ = 0;
    bool started_ = false;
};

// zelvrin --headless: runs seconds * fps frames of 1/fps game seconds each,
// prints the report and shuts down. Returns the exit code.
int run_headless(const Options& options);

}  // namespace app
