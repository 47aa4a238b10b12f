#include "app/App.h"

#include <cmath>
#include <iostream>

#include "ads/AdsSetup.h"
#include "content/Content.h"
#include "engine/EventsMgr.h"
#include "progress/SaveDataManager.h"
#include "progress/UserInfo.h"
#include "run/GameManager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui/ui_system.h"
#include "screens/Singleton.h"

namespace app {

App::App(Options options) : options_(std::move(options)) {}

App::~App() { shutdown(); }

bool App::start() {
    zel::set_data_dir(options_.data_dir ? std::optional<std::filesystem::path>(*options_.data_dir) : std::nullopt);
    std::error_code ec;
    std::filesystem::create_directories(zel::data_dir(), ec);
    if (ec) {
        zel::log::error("The data folder " + zel::data_dir().string() + " cannot be created: " + ec.message());
        return false;
    }
    zel::install_prefs(zel::Prefs(zel::data_dir()));
    RegisterContent();
    world_ = std::make_unique<zel::World>();
    if (options_.seed) world_->random().reseed(*options_.seed);
    // The frame's systems in a fixed order: interface input first, then
    // triggers and tweens.
    zel::UiSystem::install(*world_);
    zel::physics(*world_);
    zel::tweens(*world_);
    switch (effective_ads_mode(options_)) {
        case AdsMode::Offline: ::SetAdsMode(::AdsMode::Offline); break;
        case AdsMode::Instant: ::SetAdsMode(::AdsMode::Instant); break;
        case AdsMode::Local: ::SetAdsMode(::AdsMode::Local); break;
    }
    if (options_.seed) SetAdsSeed(*options_.seed);
    OpenAnalyticsLog(zel::data_dir());
    // The orchestrator lives from the first scene on, for the life of the app.
    CreateAdsManager();
    // Random skin picks draw from the world's source, so a seeded run repeats.
    UserInfo::SetRandomSource(&world_->random());
    started_ = true;
    if (options_.play) {
        // Straight into a game, as the menu or the level list would start it.
        GameManager::Instance().initGame(*options_.play);
        return world_->pending_scene() == "MainView";
    }
    return world_->load_scene(kLoadScene);
}

void App::frame(float dt) {
    world_->frame(dt);
    ++frames_;
}

void App::shutdown() {
    if (!started_) return;
    started_ = false;
    world_->shutdown();
    UserInfo::SetRandomSource(nullptr);
    Util::SingletonRegistry::resetAll();
    EventsMgr::ResetForTests();
    world_.reset();
}

nlohmann::ordered_json App::report() const {
    nlohmann::ordered_json r;
    r["scene"] = world_ ? world_->scene_name() : "";
    r["frames"] = frames_;
    r["seconds"] = world_ ? std::round(world_->clock().time * 1000.0) / 1000.0 : 0.0;
    if (GameManager::Exists() && SaveDataManager::Exists())
        r["profile"] = SaveDataManager::toSaveText(SaveDataManager::Instance().m_Data);
    return r;
}

int run_headless(const Options& options) {
    App app(options);
    if (!app.start()) return 1;
    const double seconds = options.seconds_given ? options.seconds : 10.0;
    const auto frames = static_cast<uint64_t>(std::llround(seconds * options.fps));
    const float dt = 1.0f / static_cast<float>(options.fps);
    for (uint64_t i = 0; i < frames; ++i) app.frame(dt);
    std::cout << app.report().dump() << std::endl;
    app.shutdown();
    return 0;
}

}  // namespace app
