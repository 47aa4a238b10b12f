/*
 * Prepares a segment with its traps hidden, then brings them out on request. start() applies the
 * tube texture, turns and paints the trap, hides its meshes and subscribes to the effect event if
 * there is an effect object. ShowTrap() later switches the meshes on, adds the components that
 * animate them and may add a gem. The skin, trap colour and game type come from state shared by
 * the whole run, read at the moment of each call.
 */
#include "run/TunnelView.h"

#include "engine/EventsMgr.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene/renderer.h"
#include "platform/scene/texture.h"
#include "platform/world.h"
#include "run/GameManager.h"
#include "run/TrapReveal.h"
#include "progress/Options.h"
#include "run/TrapPalette.h"
#include "run/motion/Roata1AnimationZ_a.h"

namespace {

int tubeSkinInEffect() {
    GameManager& gm = GameManager::Instance();
    return gm.m_UserInfo ? gm.m_UserInfo->TunnelInd() : 1;
}

// Attaching and detaching each build their handler here, so both name the same object and method.
CommonEvent showEfHandler(TunnelView* view) { return CommonEvent(view, &TunnelView::showEf); }

}  // namespace

std::string TunnelView::TexturePath(int ind) { return "Mesh_Object/Tunnel_Tex/Tube" + std::to_string(ind); }

// Positive and negative angles turn opposite ways; variant 7 turns 60 degrees and then back.
// ShowTrap skips variant 0, so the default serves only values outside 0 to 7.
TunnelView::TrapTurn TunnelView::TrapTurnFor(int32_t rataSpeedInd) {
    switch (rataSpeedInd) {
        case 1: return {60, 0, 1.2f};
        case 2: return {90, 0, 1.2f};
        case 3: return {-60, 0, 1.2f};
        case 4: return {-90, 0, 1.2f};
        case 5: return {120, 0, 1.2f};
        case 6: return {-120, 0, 1.2f};
        case 7: return {60, -60, 1.2f};
        default: return {60, 0, 1.0f};
    }
}

void TunnelView::start() {
    Reflush();

    if (zel::GameObject* trap = m_trapObj.get()) {
        if (m_rotaVal != 0) {
            const zel::Vec3 e = trap->transform().local_euler_angles();
            // Only z carries over, x and y become 0: an authored z of 30 with m_rotaVal 45 gives
            // 75.
            trap->transform().set_local_euler_angles({0, 0, e.z + static_cast<float>(m_rotaVal)});
        }
        PaintTraps(TrapPalette::current);
        for (auto& ref : m_TrapMeshRenderer)
            if (zel::MeshRenderer* r = ref.get()) r->game_object()->set_active(false);
    }

    if (m_efObj) {
        EventsMgr::Instance().AttachEvent(EventKeys::TunnelEf_Show, showEfHandler(this));
        m_listening = true;
    }
}

void TunnelView::on_destroy() {
    // Only a segment that subscribed detaches: the bus warns about keys that
    // were never attached, and plain segments are destroyed all run long.
    if (!m_listening) return;
    EventsMgr::Instance().DetachEvent(EventKeys::TunnelEf_Show, showEfHandler(this));
    m_listening = false;
}

void TunnelView::PaintTraps(zel::Color c) {
    const char* shader = Options::ColourBlindPalette() ? "Unlit" : "Standard";
    for (auto& ref : m_TrapMeshRenderer)
        if (zel::MeshRenderer* r = ref.get()) {
            zel::Material* m = r->material();
            m->set_color(c.with_alpha(0));
            m->shader = shader;
        }
}

void TunnelView::Reflush() {
    // Recorded before the checks below, so it names the skin in effect even when the tube or its
    // texture is absent.
    m_textureInd = tubeSkinInEffect();
    zel::MeshRenderer* tube = m_MeshRenderer.get();
    if (!tube) return;
    const std::string path = TexturePath(m_textureInd);
    auto tex = zel::Resources::load<zel::Texture>(path);
    if (!tex) {
        // Keep whatever the tube shows rather than blanking it.
        zel::check_failed("tube texture missing: " + path);
        return;
    }
    tube->material()->set_main_texture(std::move(tex));
}

void TunnelView::ShowTrap() {
    // A segment with no trap meshes stops here, so it gets no gem either and draws no random
    // numbers.
    if (m_TrapMeshRenderer.empty()) return;
    for (auto& ref : m_TrapMeshRenderer)
        if (zel::MeshRenderer* r = ref.get()) r->game_object()->set_active(true);

    zel::GameObject* trap = m_trapObj.get();
    if (trap && !trap->get_component<TrapReveal>()) trap->add_component<TrapReveal>();
    if (m_rataSpeedInd != 0 && trap) {
        const TrapTurn turn = TrapTurnFor(m_rataSpeedInd);
        auto* rot = trap->add_component<Roata1AnimationZ_a>();
        rot->m_rVal = turn.rVal;
        rot->m_rrVal = turn.rrVal;
        rot->m_duration = turn.duration;
    }

    if (GameManager::Instance().m_gameTp != 0) return;
    zel::Random& rng = world().random();
    const float r = rng.value();
    // Goes on only when the product truncates to 0 or 1, roughly one reveal in five: r = 0.15
    // passes, r = 0.25 gives 2 and stops. The second number is drawn only after a pass, so
    // changing this order shifts later draws from the same generator.
    if (static_cast<int>(r * 10.0f) > 1) return;
    const float r2 = rng.value();
    // The gem hangs beside the trap, not under it, so the trap's turn doesn't carry it along.
    zel::Transform* parent = trap ? trap->transform().parent() : &transform();
    zel::GameObject* gem = zel::Resources::instantiate(kGemPath, parent);
    if (!gem) {
        zel::check_failed(std::string("gem missing: ") + kGemPath);
        return;
    }
    zel::Transform& t = gem->transform();
    t.set_parent(parent, false);
    t.set_local_scale({1, 1, 1});
    t.set_local_position({0, 0, 0});
    t.set_local_euler_angles({0, 0, static_cast<float>(static_cast<int>(r2 * 360.0f))});
}

void TunnelView::showEf(const std::any&) {
    if (zel::GameObject* ef = m_efObj.get()) ef->set_active(true);
}
