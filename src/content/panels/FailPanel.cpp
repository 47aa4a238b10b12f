#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "screens/FailView.h"

namespace {

using namespace panel_kit;
using namespace panel_names;
using zel::Color;
using zel::Vec2;

const Color kCardColor = Color::rgb255(36, 44, 72);
const Color kMaskColor{0, 0, 0, 0.7f};
const Color kGold = Color::rgb255(255, 214, 90);

template <class Fn>
void bind(zel::Button* button, FailView* view, Fn fn) {
    button->on_click.add_listener([view, fn] { (view->*fn)(); }, view);
}

}  // namespace

void RegisterPanelContent() { panel_art::Register(); }

zel::GameObject* BuildFailPanel(zel::Transform* canvas, zel::GameObject* wheelPanel) {
    RegisterPanelContent();
    zel::GameObject* root = zel::GameObject::create(kFailPanel, canvas);
    // Hidden before anything is added, so the view is first enabled when a
    // crash shows it, as the panel of a scene would be.
    root->set_active(false);
    zel::ensure_rect_transform(root)->stretch_to_parent();
    AddImage(Stretch(kMask, &root->transform()), panel_art::kMask, kMaskColor);

    zel::Transform* card = &Picture(kCard, &root->transform(), {0, 0}, {620, 660}, panel_art::kCard, kCardColor)
                                ->transform();

    auto* view = root->add_component<FailView>();
    view->m_scoreTxt = Label(kScoreTxt, card, {0, 248}, {560, 100}, "0", {.size = 84, .bold = true});
    view->m_scoreMaxTxt =
        Label(kScoreMaxTxt, card, {0, 182}, {560, 40}, "Highest Score:0", {.size = 28, .color = kGold});

    view->m_ballSp = Picture(kBallSp, card, {-190, 72}, {132, 132}, "");
    zel::GameObject* burst = Picture(kLvEf, card, {70, 96}, {220, 220}, panel_art::kLevelBurst)->game_object();
    burst->get_component<zel::Image>()->raycast_target = false;
    burst->set_active(false);
    view->m_lvEf = burst;
    view->m_lvTxtWords = Label(kLvTxtWords, card, {-10, 100}, {140, 44}, "Level",
                               {.size = 30, .alignment = zel::TextAnchor::MiddleRight});
    view->m_lvTxt = Label(kLvTxt, card, {110, 100}, {120, 56}, "1",
                          {.size = 46, .color = kGold, .bold = true, .alignment = zel::TextAnchor::MiddleLeft});
    view->m_lvSlider = ProgressBar(kLvSlider, card, {70, 46}, {300, 26}, Color::rgb255(20, 24, 40),
                                   Color::rgb255(96, 220, 120));

    zel::Button* save = ImageButton(kSaveBtn, card, {0, -58}, {320, 120}, panel_art::kReviveButton);
    bind(save, view, &FailView::clickSave);
    view->m_saveBtn = save;

    zel::Button* lvAds = ImageButton(kLvAdsBtn, card, {-180, -184}, {112, 112}, panel_art::kRoundButton,
                                     Color::rgb255(60, 170, 240));
    Picture("Icon", &lvAds->transform(), {0, 0}, {64, 64}, panel_art::kLevelUpIcon)->raycast_target = false;
    bind(lvAds, view, &FailView::clickLvAds);
    view->m_lvAds = lvAds->game_object();

    zel::Button* entry = ImageButton(kZhuanPanBtn, card, {0, -184}, {112, 112}, panel_art::kRoundButton,
                                     Color::rgb255(250, 170, 40));
    Picture("Icon", &entry->transform(), {0, 0}, {68, 68}, panel_art::kWheelIcon)->raycast_target = false;
    // Dims the entry until the player's level rises; the entry works either way.
    zel::Image* cover = Picture(kZhuanPanBg, &entry->transform(), {0, 0}, {112, 112}, panel_art::kWheelCover);
    cover->raycast_target = false;
    view->m_zhuanPanBg = cover;
    bind(entry, view, &FailView::clickZhuanPan);
    view->m_zhuanPan = wheelPanel;

    zel::Button* share = ImageButton(kShareBtn, card, {180, -184}, {112, 112}, panel_art::kRoundButton,
                                     Color::rgb255(150, 110, 230));
    Picture("Icon", &share->transform(), {0, 0}, {60, 60}, panel_art::kShareIcon)->raycast_target = false;
    bind(share, view, &FailView::clickShare);

    zel::Button* back = ImageButton(kBackBtn, card, {0, -272}, {260, 98}, panel_art::kHomeButton);
    bind(back, view, &FailView::clickHome);
    view->m_backBtn = back;
    return root;
}
