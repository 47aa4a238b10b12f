#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "run/motion/Roata1AnimationZ2.h"
#include "effects/Noise_UI.h"
#include "screens/FailView.h"
#include "engine/text/LocalizedText.h"
#include "screens/widgets/BestCelebration.h"

namespace {

using namespace panel_kit;
using namespace panel_names;
using zel::Color;
using zel::Vec2;

const Color kCardColor = Color::rgb255(36, 44, 72);
const Color kMaskColor{0, 0, 0, 0.7f};
const Color kGold = Color::rgb255(255, 214, 90);

// What the panel says beyond what the panel's own parts set.

template <class Fn>
void bind(zel::Button* button, FailView* view, Fn fn) {
    button->on_click.add_listener([view, fn] { (view->*fn)(); }, view);
}

// The shake the view plays on a video button when the video brought nothing.
void shakeOnRefusal(zel::Button* button) {
    auto* shake = button->game_object()->add_component<Noise_UI>();
    shake->graphic = button->game_object()->get_component<zel::Image>();
    shake->intensity = 1.5f;
}

constexpr float kCardWidth = 640;
constexpr float kCardHeight = 690;
// What the card loses when there is no revive button (a level, or the
// fourth revive spent): the button and the space under it.
constexpr float kReviveRow = 130;

// Pins obj to the top (1) or bottom (0) edge of the full-height card
// without moving it, so it rides with that edge when the card shrinks.
void pinTo(zel::GameObject* obj, float edge) {
    zel::RectTransform* rt = zel::ensure_rect_transform(obj);
    const Vec2 at = rt->anchored_position();
    rt->set_anchors({0.5f, edge}, {0.5f, edge});
    rt->set_anchored_position({at.x, at.y - (edge - 0.5f) * kCardHeight});
}

// Closes the gap the revive button leaves: the card gives up the button's
// row and stays centred, the top block riding down with its top edge and the
// buttons below riding up with its bottom one.
class FailCardFit : public zel::Component {
public:
    zel::Ref<zel::Image> card;
    zel::Ref<zel::GameObject> revive;

    void late_update() override {
        zel::Image* c = card.get();
        if (!c) return;
        const bool full = revive.get() && revive->active_self();
        if (fitted_ && full == full_) return;
        fitted_ = true;
        full_ = full;
        const float h = full ? kCardHeight : kCardHeight - kReviveRow;
        c->rect_transform()->size_delta = {kCardWidth, h};
        c->set_sprite(panel_art::Card(static_cast<int>(kCardWidth), static_cast<int>(h)));
    }

private:
    bool fitted_ = false;
    bool full_ = true;
};

// The ribbon across the card's top edge that says the run beat the best
// score, with the confetti it throws.
BestCelebration* newBestRibbon(zel::Transform* card) {
    zel::Image* ribbon = Picture(kNewBest, card, {0, kCardHeight / 2 - 23}, {300, 46}, panel_art::kBar, kGold);
    ribbon->raycast_target = false;
    auto* celebration = ribbon->game_object()->add_component<BestCelebration>();
    const Color pieces[] = {Color::rgb255(255, 90, 110), Color::rgb255(90, 200, 255), Color::rgb255(120, 230, 120),
                            Color::rgb255(255, 255, 255), Color::rgb255(190, 130, 255), Color::rgb255(255, 170, 60)};
    constexpr int kPieces = 18;
    for (int i = 0; i < kPieces; ++i) {
        const float w = 14.0f + 6.0f * static_cast<float>(i % 3);
        zel::Image* piece = Picture("Confetti" + std::to_string(i), &ribbon->transform(), {0, 0}, {w, w * 0.6f}, "",
                                    pieces[i % 6]);
        piece->raycast_target = false;
        piece->game_object()->set_active(false);
        celebration->m_confetti.emplace_back(piece);
    }
    text::Localize(Label("Text", &ribbon->transform(), {0, 0}, {280, 44}, "",
                         {.size = 30, .color = Color::rgb255(60, 36, 8), .bold = true}),
                   text::T::FailNewBest);
    ribbon->game_object()->set_active(false);
    return celebration;
}

}  // namespace

void RegisterPanelContent() { panel_art::Register(); }

zel::GameObject* BuildFailPanel(zel::Transform* canvas, zel::GameObject* wheelPanel) {
    RegisterPanelContent();
    const PanelFrame frame = MakePanelFrame(kFailPanel, canvas, {kCardWidth, kCardHeight}, kCardColor, kMaskColor);
    zel::GameObject* root = frame.root;
    zel::Image* cardImage = frame.card;
    zel::Transform* card = &cardImage->transform();
    FitCard(root, cardImage->game_object());

    auto* view = root->add_component<FailView>();
    view->m_scoreTxt = Label(kScoreTxt, card, {0, 268}, {560, 100}, "0", {.size = 84, .bold = true});
    view->m_scoreMaxTxt =
        Label(kScoreMaxTxt, card, {0, 204}, {560, 40}, "", {.size = 28, .color = kGold});
    text::Localize(view->m_scoreMaxTxt.get(), text::T::FailHighestScore, {"0"});
    view->m_newBest = newBestRibbon(card);
    zel::Text* counter = Label("Counter", card, {0, 268}, {560, 100}, "0", {.size = 84, .bold = true});
    counter->game_object()->set_active(false);
    view->m_newBest->m_counter = counter;

    // The selected ball on a darker disc, and beside it the player level
    // over its experience bar.
    Picture("BallDisc", card, {-196, 112}, {150, 150}, panel_art::kRoundButton, Color::rgb255(24, 30, 52))
        ->raycast_target = false;
    view->m_ballSp = Picture(kBallSp, card, {-196, 114}, {124, 124}, "");
    view->m_ballSp->raycast_target = false;
    const float levelX = 74;  // the middle of the level block and its bar
    // The word ends and the number starts either side of one gap, their
    // lines' feet level, so they read as one "Level 12" at any length.
    const float join = levelX - 10, gap = 12, rowY = 134;
    zel::GameObject* burst =
        Picture(kLvEf, card, {join + 34, rowY}, {200, 200}, panel_art::kLevelBurst)->game_object();
    burst->get_component<zel::Image>()->raycast_target = false;
    // The rays turn slowly while the effect shows.
    burst->add_component<Roata1AnimationZ2>()->m_duration = 8;
    burst->set_active(false);
    view->m_lvEf = burst;
    view->m_lvTxtWords = Label(kLvTxtWords, card, {join - gap / 2 - 100, rowY}, {200, 60}, "",
                               {.size = 32, .alignment = zel::TextAnchor::LowerRight});
    text::Localize(view->m_lvTxtWords.get(), text::T::FailLevel);
    view->m_lvTxt = Label(kLvTxt, card, {join + gap / 2 + 60, rowY}, {120, 60}, "1",
                          {.size = 48, .color = kGold, .bold = true, .alignment = zel::TextAnchor::LowerLeft});
    view->m_lvSlider = ProgressBar(kLvSlider, card, {levelX, 78}, {300, 26}, Color::rgb255(20, 24, 40),
                                   Color::rgb255(96, 220, 120));

    zel::Button* save = ImageButton(kSaveBtn, card, {0, -32}, {320, 116}, panel_art::kReviveButton);
    bind(save, view, &FailView::clickSave);
    shakeOnRefusal(save);
    view->m_saveBtn = save;

    constexpr float kRowY = -166, kRound = 104;
    zel::Button* lvAds = ImageButton(kLvAdsBtn, card, {-180, kRowY}, {kRound, kRound}, panel_art::kRoundButton,
                                     Color::rgb255(60, 170, 240));
    Picture("Icon", &lvAds->transform(), {0, 0}, {60, 60}, panel_art::kLevelUpIcon)->raycast_target = false;
    bind(lvAds, view, &FailView::clickLvAds);
    shakeOnRefusal(lvAds);
    view->m_lvAds = lvAds->game_object();

    zel::Button* entry = ImageButton(kZhuanPanBtn, card, {0, kRowY}, {kRound, kRound}, panel_art::kRoundButton,
                                     Color::rgb255(250, 170, 40));
    Picture("Icon", &entry->transform(), {0, 0}, {64, 64}, panel_art::kWheelIcon)->raycast_target = false;
    // Rings the entry until the player's level rises; the entry works either way.
    zel::Image* cover =
        Picture(kZhuanPanBg, &entry->transform(), {0, 0}, {kRound + 24, kRound + 24}, panel_art::kWheelCover);
    cover->raycast_target = false;
    view->m_zhuanPanBg = cover;
    bind(entry, view, &FailView::clickZhuanPan);
    view->m_zhuanPan = wheelPanel;

    zel::Button* share = ImageButton(kShareBtn, card, {180, kRowY}, {kRound, kRound}, panel_art::kRoundButton,
                                     Color::rgb255(150, 110, 230));
    Picture("Icon", &share->transform(), {0, 0}, {56, 56}, panel_art::kShareIcon)->raycast_target = false;
    bind(share, view, &FailView::clickShare);
    view->m_shareBtn = share;

    zel::Button* back = ImageButton(kBackBtn, card, {0, -280}, {250, 94}, panel_art::kHomeButton);
    bind(back, view, &FailView::clickHome);
    view->m_backBtn = back;

    for (size_t i = 0; i < card->child_count(); ++i) {
        zel::GameObject* part = card->child(i)->game_object();
        const bool below = part == lvAds->game_object() || part == entry->game_object() ||
                           part == share->game_object() || part == back->game_object();
        pinTo(part, below ? 0.0f : 1.0f);
    }
    // After the view, so it sees the revive button as the view left it this frame.
    auto* fit = root->add_component<FailCardFit>();
    fit->card.reset(cardImage);
    fit->revive.reset(save->game_object());
    // The balance the run's gems are paid into on the way home.
    GemBalance(&root->transform());
    return root;
}
