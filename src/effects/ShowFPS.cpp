/*
 * Counts frames against unscaled time, so slowing or pausing the game does not distort the rate,
 * and draws the result as a label. Toggle() creates the counter on first use and afterwards
 * switches it on and off.
 */
#include "effects/ShowFPS.h"

#include <cstdio>

#include "platform/time.h"
#include "platform/ui/immediate_gui.h"
#include "platform/world.h"

void ShowFPS::start() {
    m_lastInterval = zel::time().unscaled_time;
    m_frames = 0;
}

void ShowFPS::update() {
    ++m_frames;
    const double now = zel::time().unscaled_time;
    if (now > m_lastInterval + Update_Interval) {
        // Divides by the time really elapsed, not the nominal interval: 31 frames in 0.5 s show as
        // 62.00.
        m_fps = static_cast<float>(m_frames / (now - m_lastInterval));
        m_frames = 0;
        m_lastInterval = now;
    }
    zel::GuiStyle style;
    style.font_size = 18;
    style.bold = true;
    // Drawn on every update, while the number changes only once per interval.
    zel::gui_label(world(), {10, 8, 200, 24}, Label(), style);
}

std::string ShowFPS::Label() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.2f", m_fps);
    return buf;
}

bool ShowFPS::Toggle(zel::World& w) {
    zel::GameObject* counter = nullptr;
    for (zel::GameObject* root : w.roots())
        if (root->name() == "FpsCounter" && root->get_component<ShowFPS>()) counter = root;
    if (!counter) {
        counter = zel::GameObject::create("FpsCounter");
        counter->add_component<ShowFPS>();
        // Keeps the counter across scene changes, so a later Toggle() can find it again by name
        // and component.
        counter->dont_destroy_on_load();
        return true;
    }
    counter->set_active(!counter->active_self());
    return counter->active_self();
}
