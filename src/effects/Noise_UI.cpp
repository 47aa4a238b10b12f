/*
 * Runs a timed shake as a coroutine that feeds curve values to a material. Shake() starts it, and
 * either the routine's own end or on_disable() takes the material off again; m_running tells both
 * whether m_routine is still live.
 */
#include "effects/Noise_UI.h"

#include "platform/time.h"

void Noise_UI::awake() {
    shakeStrength = "_ShakeStrength";
    progressRate = "_ProgressRate";
    if (!material_Noice) material_Noice = std::make_shared<zel::Material>(zel::ui_shader::kShake);
}

void Noise_UI::on_disable() {
    if (!m_running) return;
    stop_routine(m_routine);
    m_running = false;
    zel::Graphic* g = graphic.get();
    // Cleared only if it is still ours, so a material set by other code meanwhile survives.
    if (g && g->material() == material_Noice) g->set_material(nullptr);
}

void Noise_UI::Shake() {
    zel::Graphic* g = graphic.get();
    if (!g || !material_Noice) return;
    g->set_material(material_Noice);
    // Two routines at once would both advance currentTime and end the shake early.
    if (m_running) stop_routine(m_routine);
    m_running = true;
    m_routine = start_routine(ShakeRoutine());
}

zel::Routine Noise_UI::ShakeRoutine() {
    currentTime = 0;
    lifeTime = curve.last_time();
    for (;;) {
        zel::Graphic* g = graphic.get();
        if (currentTime >= lifeTime) {
            if (g && g->material() == material_Noice) g->set_material(nullptr);
            m_running = false;
            co_return;
        }
        currentTime += zel::time().delta_time;
        material_Noice->set_float(shakeStrength, curve.evaluate(currentTime) * intensity);
        material_Noice->set_float(progressRate, lifeTime > 0 ? currentTime / lifeTime : 1);
        co_await zel::next_frame();
    }
}
