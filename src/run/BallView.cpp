/*
 * Sorts each contact of the ball by the tag of the volume it touched and turns it into calls on
 * GameManager: a crash, a finish, a point or a gem. The handler runs again while the ball stays
 * inside a volume and as it leaves, so a contact that counts also disables what was touched;
 * otherwise one gate would score on several steps. Sounds accompany the result, and vibration
 * depends on the profile's YaoState.
 */
#include "run/BallView.h"

#include <string>

#include "ads/AdClients.h"
#include "ads/AndroidControl.h"
#include "engine/AudioManager.h"
#include "engine/EventsMgr.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "run/GameManager.h"

namespace {
// Local static, so it exists at first use whatever the order of static initialisation. It stays
// empty until a host installs a function, and DeviceVibrate() tests for that.
std::function<void()>& deviceVibration() {
    static std::function<void()> fn;
    return fn;
}

// Switches off the volume of that kind on the touched object, so that it
// takes part in nothing more, also after a revive.
template <class C>
void switchOff(zel::Collider& other, const char* what) {
    // C has to match the collider the object carries: mesh for a trap, box for a finish or a
    // point. With another type nothing is disabled and the contact is handled again on the next
    // step.
    if (C* c = other.game_object()->get_component<C>()) {
        c->set_enabled(false);
        return;
    }
    zel::log::warning(std::string("BallView: ") + what + " '" + other.game_object()->name() +
                      "' has no volume to switch off");
}
}  // namespace

void BallView::SetDeviceVibration(std::function<void()> vibrate) { deviceVibration() = std::move(vibrate); }

void BallView::DeviceVibrate() {
    if (deviceVibration()) {
        deviceVibration()();
        return;
    }
    // By default the host activity gives it, as one long pulse.
    if (IAndroidActivity* activity = AdClients::Instance().Activity())
        activity->Call("StartShock",
                       {ActivityArg(std::vector<int64_t>{0, kDeviceVibrationMs}), ActivityArg(int32_t{-1})});
}

void BallView::onColl(zel::Collider& other) {
    GameManager& gm = GameManager::Instance();
    const bool vibrationOn = gm.user().YaoState;
    const std::string& tag = other.tag();
    if (tag == "Trap") {
        // Leaving before switchOff keeps the trap live, so a later step can still end the run.
        if (gm.m_isWudi) return;
        if (vibrationOn) DeviceVibrate();
        switchOff<zel::MeshCollider>(other, "trap");
        gm.endGame(false);
        AudioManager::PlayEffectAudio("ButtonTAp", false, false);
    } else if (tag == "End") {
        switchOff<zel::BoxCollider>(other, "finish");
        EventsMgr::Instance().TriggerEvent(EventKeys::TunnelEf_Show);
        gm.endGame(true);
        AudioManager::PlayEffectAudio("rewarded", false, false);
        // Puts the level's progress at the last token, e.g. index 39 of 40. addPoin(0) then adds
        // no point and only makes the run screen redraw; the run was already booked by endGame().
        gm.m_passMissionInd = static_cast<int32_t>(gm.missionDatas().size()) - 1;
        gm.addPoin(0);
    } else if (tag == "Point") {
        switchOff<zel::BoxCollider>(other, "point");
        gm.addPoin(1);
        AudioManager::PlayEffectAudio(SoundIds::PointPickup, false, false);
        // Gates pulse in levels only; in the endless run (type 0) they just sound.
        if (gm.m_gameTp != 0 && vibrationOn) AndroidControl::Instance().PlayShock();
    } else if (tag == "Score") {
        // Hides the whole gem, not just its volume, which also ends further contacts.
        other.game_object()->set_active(false);
        if (RunScreen* view = gm.m_MainView.get()) view->gemTaken(other.transform().position());
        gm.addScore(1);
        AudioManager::PlayEffectAudio(SoundIds::GemPickup, false, false);
        if (vibrationOn) AndroidControl::Instance().PlayShock();
    } else {
        zel::log::error("error OnTriggerEnter:" + tag);
    }
}
