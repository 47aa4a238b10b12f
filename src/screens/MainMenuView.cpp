#include "screens/MainMenuView.h"

#include "progress/KeyBindings.h"
#include "screens/settings/KeysView.h"

#include "ads/AndroidControl.h"
#include "engine/AudioManager.h"
#include "engine/ResourcesLoad.h"
#include "engine/audio/SoundIds.h"
#include "platform/check.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene/particle_system.h"
#include "platform/ui/selectable.h"
#include "platform/world.h"
#include "progress/Profile.h"
#include "run/AppConst.h"
#include "run/GameManager.h"
#include "run/MainView.h"
#include "run/SkinShow.h"
#include "run/TrackWindow.h"
#include "screens/dialogs/PopDialogControl.h"
#include "screens/settings/HelpView.h"
#include "screens/widgets/PageHide.h"
#include "screens/widgets/PanelActions.h"
#include "engine/text/LocalizedText.h"

namespace {

constexpr int kPreviewSegments = 10;
constexpr float kFingerSwing = 200;
constexpr float kBarSlideIn = 300;
constexpr float kBarSlideOut = 250;
constexpr float kBarSeconds = 0.3f;

// On screen, closing ones included: the menu's face stays away until a
// closing page is gone.
bool onScreen(const zel::Ref<zel::GameObject>& page) {
    zel::GameObject* p = page.get();
    return p && p->active_self();
}

// Open for the player: on screen and not closing.
bool shown(const zel::Ref<zel::GameObject>& page) { return PageHide::Open(page.get()); }

bool closing(const zel::Ref<zel::GameObject>& page) { return PageHide::Closing(page.get()); }

void hide(const zel::Ref<zel::GameObject>& page) {
    if (zel::GameObject* p = page.get()) PageHide::Close(*p);
}

void show(const zel::Ref<zel::GameObject>& page) {
    if (zel::GameObject* p = page.get()) PageHide::Show(*p);
}

void buttonSound() { AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false); }

zel::GameObject* make(const std::string& path) {
    auto prefab = ResourcesLoad::Load<PrefabAsset>(path);
    zel::GameObject* obj = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!obj) zel::check_failed("MainMenuView: '" + path + "' could not be made");
    return obj;
}

// As its own close button would; a dialog without one is taken away.
void closeDialog(zel::GameObject& dialog) {
    // A close button without listeners would do nothing when invoked, so it is passed over; if
    // none has a listener, the dialog is destroyed below.
    for (zel::GameObject* close : PopDialogControl::FindAllActive(dialog, "close"))
        if (auto* b = close->get_component<zel::Button>(); b && b->on_click.listener_count() > 0) {
            b->on_click.invoke();
            // Stops at the first usable button, since its listeners may already have put the
            // dialog away and a second close must not follow.
            return;
        }
    zel::destroy(&dialog);
}

// The newest dialog of the layer that is still open.
zel::GameObject* topDialog(zel::GameObject* layer) {
    if (!layer || !layer->active_in_hierarchy()) return nullptr;
    const auto& children = layer->children();
    // Goes from the last child to the first. A dialog already marked for destruction can still be
    // in the list, and skipping it lets the key reach the one beneath.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->active_self() && !(*it)->destroyed() && !(*it)->destroy_pending()) return it->get();
    return nullptr;
}

}  // namespace

void MainMenuView::on_enable() { GameManager::Instance(); }

void MainMenuView::start() {
    // The end segment is made once and put away, so its resources are ready
    // before a level needs them.
    if (zel::GameObject* end = make(TrackPaths::SegmentPath(-1))) end->set_active(false);
    for (int tp = 0; tp < kPreviewSegments; ++tp) addTunnel(tp);

    Profile::newMenuVisit();
    const UserInfo& user = GameManager::Instance().user();
    changeTunnel(user.TunnelInd());
    changeBallObj(user.BallInd());

    auto& tw = zel::tweens(world());
    if (zel::GameObject* finger = m_finger.get()) {
        m_fingerSeq = tw.sequence(this)
                          .append(tw.move_local_x(finger->transform(), kFingerSwing, 1).ease(zel::Ease::Linear))
                          .append(tw.move_local_x(finger->transform(), -kFingerSwing, 1).ease(zel::Ease::Linear))
                          .loops(-1);
    }
    if (zel::GameObject* top = m_topBg.get()) {
        zel::Vec3 at = top->transform().local_position();
        top->transform().set_local_position(at + zel::Vec3(0, kBarSlideIn, 0));
        tw.move_local_y(top->transform(), at.y, kBarSeconds);
    }
    if (zel::GameObject* down = m_downBg.get()) {
        zel::Vec3 at = down->transform().local_position();
        down->transform().set_local_position(at - zel::Vec3(0, kBarSlideIn, 0));
        tw.move_local_y(down->transform(), at.y, kBarSeconds);
    }
    setRunEfColor(user.BallInd());
    if (m_showPage == 1) clickMisson();
    AudioManager::m_isStop = !user.SoundState;
    text::Localize(titleText.get(), text::T::GameTitle);
    text::Localize(clickText.get(), text::T::MenuClickToStart);
}

bool MainMenuView::covered() const {
    for (const zel::Ref<zel::GameObject>* page : {&m_sysSetView, &m_recordsView, &m_shopView, &m_missonView})
        if (onScreen(*page)) return true;
    if (topDialog(m_secPage.get())) return true;
    HelpView* help = HelpView::Instance();
    return help && help->is_active_and_enabled();
}

void MainMenuView::showFront(bool on) {
    // The menu's own face goes while a page or a dialog is over it: nothing
    // of it shows through the page's mask or pokes out above its card.
    for (zel::GameObject* g : {titleText ? titleText->game_object() : nullptr,
                               clickText ? clickText->game_object() : nullptr, m_finger.get(), m_topBg.get(),
                               m_downBg.get()})
        if (g && g->active_self() != on) g->set_active(on);
}

void MainMenuView::late_update() {
    // Again after this frame's clicks and keys: a page closed now gives the
    // bar's buttons back before the next frame's focus looks for them.
    showFront(!covered());
}

void MainMenuView::update() {
    showFront(!covered());
    const zel::Input& in = world().input();
    // A pulse a host made of the back key's auto-repeat is no new press:
    // one press, one step back, however long the key is held.
    if (in.key_pressed(zel::Key::Escape) && !in.key_pressed_anew(zel::Key::Escape)) return;
    // A press and release between two frames still counts for the frame
    // that sees them.
    const bool pressed = KeyBindings::Pressed(in, KeyBindings::Action::Back);
    const bool held = KeyBindings::Held(in, KeyBindings::Action::Back) || pressed;
    if (!held) m_backTaken = false;
    // A press that a dialog or the help took is spent until the key is let go.
    if (held && (pressed || !m_backTaken)) onBackKey(pressed);
}

void MainMenuView::onBackKey(bool pressed) {
    // A dialog or the help over the pages takes the back key first, one
    // press at a time: a key still held from the press that closed a page
    // (or opened the quit question) must not close what is now on top.
    if (zel::GameObject* dialog = topDialog(m_secPage.get())) {
        if (pressed) closeDialog(*dialog);
        m_backTaken = true;
        return;
    }
    // The keys page waits for a key: the back key may be the one chosen.
    if (KeysView::Capturing()) {
        m_backTaken = true;
        return;
    }
    if (KeysView::Shown()) {
        if (pressed) KeysView::Instance()->clickClose();
        m_backTaken = true;
        return;
    }
    if (HelpView* help = HelpView::Instance(); help && help->is_active_and_enabled() && !help->Closing() &&
                                               !help->game_object()->destroy_pending()) {
        if (pressed) help->ClickBack();
        m_backTaken = true;
        return;
    }
    // A page that is closing takes the press: it closes once, and the press
    // meant for it does not reach what lies under it.
    if (closing(m_sysSetView) || closing(m_recordsView) || closing(m_shopView) || closing(m_missonView)) {
        m_backTaken = true;
        return;
    }
    if (shown(m_sysSetView)) {
        hide(m_sysSetView);
    } else if (shown(m_recordsView)) {
        hide(m_recordsView);
    } else if (shown(m_shopView)) {
        hide(m_shopView);
    } else if (shown(m_missonView)) {
        hide(m_missonView);  // m_showPage stays: the level select opens again next time
    } else {
        AndroidControl::Instance().CallAndroidFunc("doback", "", [] {}, [] {}, [] {});
    }
}

void MainMenuView::on_disable() {
    // Exists is asked first, so that switching the menu off does not create a manager only to
    // pause it.
    if (GameManager::Exists()) GameManager::Instance().OnPause();
}

void MainMenuView::clickStartGame() {
    auto& tw = zel::tweens(world());
    if (zel::GameObject* top = m_topBg.get())
        tw.move_local_y(top->transform(), top->transform().local_position().y + kBarSlideOut, kBarSeconds);
    // Takes kBarSeconds with or without a lower bar, so the game starts 0.3 seconds after the
    // click in both cases.
    zel::Sequence seq = tw.sequence(this);
    if (zel::GameObject* down = m_downBg.get())
        seq.append(tw.move_local_y(down->transform(), down->transform().local_position().y - kBarSlideOut, kBarSeconds));
    else
        seq.append_interval(kBarSeconds);
    seq.append_callback([] { GameManager::Instance().initGame(0); });
    PanelActions::LogClick("click_Btn_StartGame");
}

void MainMenuView::clickMisson() {
    m_showPage = 1;
    show(m_missonView);
    buttonSound();
}

void MainMenuView::clickShop() {
    show(m_shopView);
    buttonSound();
}

void MainMenuView::clickSysSet() {
    show(m_sysSetView);
    buttonSound();
    PanelActions::LogClick("click_Btn_Setting");
}

void MainMenuView::clickRecords() {
    show(m_recordsView);
    buttonSound();
}

void MainMenuView::changeTunnel(int ind) { SkinShow::TubeBackground(ind, "MainMenuView"); }

void MainMenuView::flushTunnel() {
    TrackWindow::Reflush(m_tunnels);
    setRunEfColor(GameManager::Instance().user().BallInd());
}

void MainMenuView::changeBallObj(int ind) {
    // 0 asks for a random ball. An index from 0 to 49 becomes a ball from 1 to 50, which leaves 0
    // free to mean none in m_ballInd.
    if (ind == 0) ind = zel::random().index(50) + 1;
    // Choosing the ball already shown keeps its model instead of building it again.
    if (ind == m_ballInd) return;
    m_ballInd = ind;
    // The old ball goes before the new one is made, so two never stand on the root together.
    SkinShow::DropBall(m_ballObj);
    zel::GameObject* model = make(MainView::BallPath(ind));
    if (!model) return;
    SkinShow::PlaceBall(model, m_ballObjRoot.get(), ind);
    m_ballObj.reset(model);
}

void MainMenuView::addTunnel(int tp) {
    // The preview's own rule, narrower than the run's (TrackPaths::TunnelPathForKind).
    int id = 0;
    if (tp >= 10 && tp <= 19)
        id = 10;
    else if (tp >= 20 && tp <= 29)
        id = 20;
    zel::GameObject* seg = make(TrackPaths::SegmentPath(id));
    if (seg) m_tunnels.emplace_back(seg);
    TrackWindow::Place(seg, m_trapRoot ? &m_trapRoot->transform() : nullptr, m_tunnelStartZ);
}

void MainMenuView::setRunEfColor(int ballInd) {
    zel::GameObject* trail = m_ballRunEf.get();
    // A ball number outside the colour table leaves the trail's colour as it is. The sign is
    // tested before the cast, which would turn -1 into a huge index.
    if (!trail || ballInd < 0 || static_cast<size_t>(ballInd) >= AppConst::m_runEfColors.size()) return;
    if (auto* ps = trail->get_component<zel::ParticleSystem>())
        ps->start_color = AppConst::m_runEfColors[static_cast<size_t>(ballInd)];
}
