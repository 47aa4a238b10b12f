/*
 * Lets a test build widgets in code and step them through simulated time. The world comes first in
 * SetUp because the interface system is installed into it; element and button then attach objects
 * below the canvas, and frame or seconds advances that world.
 */
#pragma once
// A fresh process with a world, the interface system and a root canvas,
// and the sounds the widgets play registered as long silent clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AudioController.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "engine/base/Singleton.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/fresh_process.h"
#include "support/kept_registrations.h"

namespace widgettest {

class WidgetTest : public FreshProcessTest {
protected:
    // Members are destroyed in reverse order of declaration, so this one also outlives world_.
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        FreshProcessTest::SetUp();
        world_ = std::make_unique<zel::World>();
        zel::UiSystem::install(*world_);
        // The id is joined to the folder, so "button" is registered as "Audio/button".
        for (const char* id : {"button", "ButtonTAp"})
            zel::Resources::add_asset(std::string("Audio/") + id, [] { return zel::AudioClip::silent(30); });
        canvas_ = zel::GameObject::create("Canvas");
        canvas_->add_component<zel::Canvas>();
        zel::ensure_rect_transform(canvas_);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the world goes while the base fixture is still set up.
        world_.reset();
        FreshProcessTest::TearDown();
    }

    void frame(float dt = kFrame) { world_->frame(dt); }
    void seconds(double s) {
        // Runs whole frames, so 0.02 s takes two and ends near 0.033; the 1e-9 slack stops a
        // rounding shortfall from adding another. Each frame must advance the clock, or the loop
        // does not end.
        const double until = zel::time().time + s;
        while (zel::time().time + 1e-9 < until) world_->frame(kFrame);
    }

    // A raycast-target image element under parent (the canvas by default).
    zel::GameObject* element(const std::string& name, zel::Vec2 pos, zel::GameObject* parent = nullptr,
                             zel::Vec2 size = {80, 60}) {
        auto* go = zel::GameObject::create(name, &(parent ? parent : canvas_)->transform());
        auto* rt = zel::ensure_rect_transform(go);
        rt->size_delta = size;
        rt->set_anchored_position(pos);
        go->add_component<zel::Image>();
        return go;
    }
    zel::Button* button(const std::string& name, zel::Vec2 pos, zel::GameObject* parent = nullptr) {
        // No size is passed on, so element's default of 80 by 60 applies.
        return element(name, pos, parent)->add_component<zel::Button>();
    }

    int played(const std::string& id) const {
        // Checking Exists first gives 0 without calling Instance when there is no controller yet.
        return AudioController::Exists() ? AudioController::Instance().PlayerCount(id) : 0;
    }

    std::unique_ptr<zel::World> world_;
    zel::GameObject* canvas_ = nullptr;
};

}  // namespace widgettest
