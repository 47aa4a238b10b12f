#pragma once
// A 1280 x 720 screen at the canvas's reference resolution, so canvas units
// are screen pixels, with a root canvas and the interface system installed;
// pointer helpers run one frame per event, as a player's input arrives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/world.h"

namespace ui_test {

using namespace zel;

class UiFixture : public ::testing::Test {
protected:
    World w;
    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;

    UiFixture() {
        w.input().set_screen_size({1280, 720});
        ui = UiSystem::install(w);
        canvas = GameObject::create("Canvas")->add_component<Canvas>();
    }

    // An image whose rectangle is r, measured from its parent's bottom-left corner.
    GameObject* box(const std::string& name, Rect r, Transform* parent = nullptr) {
        auto* go = GameObject::create(name, parent ? parent : &canvas->transform());
        go->add_component<Image>();
        auto* rt = go->get_component<RectTransform>();
        rt->anchor_min = rt->anchor_max = {0, 0};
        rt->pivot = {0, 0};
        rt->size_delta = r.size();
        rt->set_anchored_position(r.min());
        return go;
    }
    Button* button(const std::string& name, Rect r, Transform* parent = nullptr) {
        return box(name, r, parent)->add_component<Button>();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) w.frame(1.0f / 60);
    }
    void down(Vec2 p, int id = 0) {
        push_pointer_down(w.input(), p, id);
        frame();
    }
    void move(Vec2 p, int id = 0) {
        push_pointer_move(w.input(), p, id);
        frame();
    }
    void up(Vec2 p, int id = 0) {
        push_pointer_up(w.input(), p, id);
        frame();
    }
    void wheel(Vec2 at, Vec2 notches) {
        w.input().push_wheel({at, notches});
        frame();
    }
    void key(Key k) {
        w.input().push_key(k, true);
        frame();
        w.input().push_key(k, false);
        frame();
    }
};

}  // namespace ui_test
