// The records page of the main menu: a card that fits the window, the
// title, three tabs, and under them one scrolling list per tab (the totals,
// the best endless runs, the achievements), wired to the RecordsView.
#include <string>

#include "content/menu/MenuArt.h"
#include "content/menu/MenuKit.h"
#include "content/menu/MenuNames.h"
#include "content/menu/MenuPages.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "engine/text/LocalizedText.h"
#include "progress/AchieveManager.h"
#include "progress/Records.h"
#include "screens/records/RecordsView.h"

namespace {

using namespace menu_kit;
using panel_kit::Label;
using panel_kit::Picture;
using zel::Color;
using zel::Vec2;
namespace names = menu_names;

constexpr float kTitleRow = -48;  // from the card's top
constexpr float kTabRow = -122;
// With its middle 122 below the card's top and a height of 64, a tab ends at 154, so a list
// starting at 172 leaves 18 free under the tabs.
constexpr float kListTop = 172;
constexpr Vec2 kTabSize{184, 64};
// The step from one tab's middle to the next, not the space between them: 192 less the tab's width
// of 184 leaves 8. Three tabs take 2 * 192 + 184 = 568, which still fits the narrowest card of
// 600.
constexpr float kTabGap = 192;
const Color kRowColor = Color::rgb255(28, 34, 58);

// The label is made at the row's middle and then pinned, so pos counts from the anchor, which is
// the text's own pivot too: for a text at the right edge ({1, 0.5}) x has to be negative to stay
// inside the row. The text starts empty; the caller localizes it or hands it to the view.
zel::Text* rowText(const char* name, zel::GameObject* row, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize,
                   Color color, zel::TextAnchor align, bool bold = false) {
    zel::Text* t = Label(name, &row->transform(), {0, 0}, size, "", {.size = fontSize, .color = color, .bold = bold,
                                                                      .alignment = align});
    PinTo(t->game_object(), anchor, pos);
    return t;
}

// The bar image lets taps and drags through, so a row never catches the finger that means to move
// the list.
zel::GameObject* row(const std::string& name, zel::GameObject* list) {
    zel::GameObject* r = ListRow(name, list);
    panel_kit::AddImage(r, panel_art::kBar, kRowColor)->raycast_target = false;
    return r;
}

// Returns the object that holds the rows, not the viewport. The callers take its parent as the
// pane, since hiding that hides the whole list. All three panes get the same insets and so cover
// the same area of the card; only one can be shown at a time.
zel::GameObject* pane(const char* name, zel::Transform* card, float rowHeight) {
    return MakeList(name, card, rowHeight, {.left = 24, .right = 24, .top = kListTop, .bottom = 28});
}

void totalsPane(RecordsView* view, zel::Transform* card) {
    zel::GameObject* list = pane("Totals", card, 64);
    view->m_panes[0].reset(list->transform().parent()->game_object());
    struct Line {
        RecordsView::Total total;
        const char* name;
        text::T label;
    };
    // The order here is the order of the rows on the screen only. Each number is stored in the
    // view under its Total value, so lines can be moved without touching the view. The name goes
    // to the number's text, and with "Row" after it to the row.
    const Line lines[] = {
        {RecordsView::BestScore, "BestScore", text::T::RecordsBestScore},
        {RecordsView::Runs, "RunsPlayed", text::T::RecordsRuns},
        {RecordsView::Points, "TotalPoints", text::T::RecordsPoints},
        {RecordsView::Gems, "TotalGems", text::T::RecordsGems},
        {RecordsView::LevelsWon, "LevelsWon", text::T::RecordsLevelsWon},
        {RecordsView::Revives, "RevivesUsed", text::T::RecordsRevives},
        {RecordsView::Time, "TimePlayed", text::T::RecordsTime},
    };
    for (const Line& l : lines) {
        zel::GameObject* r = row(std::string(l.name) + "Row", list);
        // The word has the row's width left of the number ("101 h 03 min"
        // is the widest a number gets).
        constexpr float kValueWidth = 250, kMargin = 24, kGap = 8;
        zel::Text* label = rowText("Label", r, {0, 0.5f}, {kMargin, 0}, {100, 56}, 30, Color::white(),
                                   zel::TextAnchor::MiddleLeft);
        zel::RectTransform* lrt = label->rect_transform();
        // With the anchors at both edges, size_delta is added to the row's width: -(48 + 250 + 8)
        // = -306. In a row 552 wide the word gets 246, and its middle moves by 24 - 153 = -129, so
        // it runs from 24 to 270 while the number starts at 278. All of these must change
        // together; the width of 100 given to rowText does not survive.
        const float delta = -(2 * kMargin + kValueWidth + kGap);
        lrt->anchor_min = {0, 0.5f};
        lrt->anchor_max = {1, 0.5f};
        lrt->pivot = {0.5f, 0.5f};
        lrt->size_delta = {delta, 56};
        lrt->set_anchored_position({kMargin + delta / 2, 0});
        text::Localize(label, l.label);
        view->m_totals[l.total].reset(rowText(l.name, r, {1, 0.5f}, {-kMargin, 0}, {kValueWidth, 56}, 34, kGold,
                                              zel::TextAnchor::MiddleRight, true));
    }
}

void runsPane(RecordsView* view, zel::Transform* card) {
    zel::GameObject* list = pane("BestRuns", card, 64);
    zel::GameObject* root = list->transform().parent()->game_object();
    view->m_panes[1].reset(root);
    // Makes all the rows up front, however many runs there are to show. The view gets each row
    // with its three texts, best rank first, so the index in m_runs is the rank less one.
    for (size_t i = 0; i < Records::kBestRuns; ++i) {
        zel::GameObject* r = row("Run_" + std::to_string(i + 1), list);
        RecordsView::RunRow rr;
        rr.row.reset(r);
        rr.rank.reset(rowText("Rank", r, {0, 0.5f}, {20, 0}, {70, 56}, 30, Color::white(), zel::TextAnchor::MiddleLeft));
        rr.points.reset(rowText("Points", r, {0, 0.5f}, {96, 0}, {200, 56}, 34, kGold, zel::TextAnchor::MiddleLeft,
                                true));
        rr.date.reset(rowText("Date", r, {1, 0.5f}, {-24, 0}, {260, 56}, 28, Color::rgb255(190, 198, 222),
                              zel::TextAnchor::MiddleRight));
        view->m_runs.push_back(rr);
    }
    // This hangs on the viewport and not on the list, so the column does not lay it out as one
    // more row and it does not scroll, yet it is hidden along with its pane.
    zel::Text* none = text::Localize(Label("NoRuns", &root->transform(), {0, 0}, {520, 120}, "", {.size = 30}),
                                     text::T::RecordsNoRuns);
    none->wrap = true;
    view->m_noRuns.reset(none);
}

void achievementsPane(RecordsView* view, zel::Transform* card) {
    zel::GameObject* list = pane("Achievements", card, 96);
    view->m_panes[2].reset(list->transform().parent()->game_object());
    // Balls are numbered from 1. A ball without a condition gets no row, so a position in
    // m_achievements is not a ball number; that is why each entry carries its own ball.
    for (int ball = 1; ball <= 51; ++ball) {
        if (AchieveManager::GetBallReLockStr(ball).empty()) continue;  // the starter ball has no condition
        zel::GameObject* r = row("Achievement_" + std::to_string(ball), list);
        zel::Image* icon = Picture("Ball", &r->transform(), {0, 0}, {72, 72}, "Texture/Ui/shop/Ball" + std::to_string(ball));
        icon->raycast_target = false;
        PinTo(icon->game_object(), {0, 0.5f}, {14, 0});
        RecordsView::AchievementRow ar;
        ar.ball = ball;
        // The condition has the row's width right of the ball; its progress
        // and whether it is met share the line below.
        zel::Text* condition = rowText("Condition", r, {0, 0.5f}, {100, 18}, {100, 44}, 26, Color::white(),
                                       zel::TextAnchor::MiddleLeft, true);
        // The same stretching as in totalsPane: the width is the row's less 120 and the middle is
        // shifted by 40. In a row 552 wide the text is 432 wide and runs from 100, right of the
        // ball, to 532, which leaves 20 at the right edge.
        zel::RectTransform* crt = condition->rect_transform();
        crt->anchor_min = {0, 0.5f};
        crt->anchor_max = {1, 0.5f};
        crt->pivot = {0.5f, 0.5f};
        crt->size_delta = {-120, 44};
        crt->set_anchored_position({40, 18});
        ar.condition.reset(condition);
        ar.progress.reset(rowText("Progress", r, {0, 0.5f}, {100, -22}, {220, 38}, 24, kGold,
                                  zel::TextAnchor::MiddleLeft));
        ar.status.reset(rowText("Status", r, {1, 0.5f}, {-20, -22}, {230, 38}, 24, Color::white(),
                                zel::TextAnchor::MiddleRight, true));
        view->m_achievements.push_back(ar);
    }
}

}  // namespace

namespace content {

zel::GameObject* BuildRecordsPage(zel::GameObject& canvas) {
    // The size given here is only the one the card starts with. WindowCard refits it while the
    // page is shown, between its default minimum of 600 x 560 and the maximum set below, so
    // whatever sits on the card has to be anchored to an edge or stretched.
    Page page = MakePage(names::kRecords, &canvas.transform(), {760, 640}, PopIn::EachShow);
    auto* fit = page.root->add_component<WindowCard>();
    fit->card.reset(page.card);
    fit->maxSize = {900, 1100};
    // Hidden before the view is added, so RecordsView is first enabled when the menu shows the
    // page, after the panes, tabs and rows below have been handed to it.
    page.root->set_active(false);
    zel::Transform* card = &page.panel->transform();
    auto* view = page.root->add_component<RecordsView>();

    zel::Text* title = text::Localize(Label("Title", card, {0, 0}, {400, 64}, "", {.size = 46, .color = kGold, .bold = true}),
                                      text::T::MenuRecords);
    // Anchored to the middle of the top edge, so the title keeps its distance from the top when
    // the card changes its height.
    title->rect_transform()->set_anchors({0.5f, 1}, {0.5f, 1});
    title->rect_transform()->set_anchored_position({0, kTitleRow});

    // The index ties everything together: 0 totals, 1 runs, 2 achievements. The names, the words,
    // m_tabs, clickTab and the m_panes slots filled by the three pane functions must all keep this
    // order.
    const char* tabNames[RecordsView::kTabCount] = {names::kRecordsTabTotals, names::kRecordsTabRuns,
                                                    names::kRecordsTabAchievements};
    const text::T tabWords[RecordsView::kTabCount] = {text::T::RecordsTabTotals, text::T::RecordsTabBestRuns,
                                                      text::T::RecordsTabAchievements};
    for (int i = 0; i < RecordsView::kTabCount; ++i) {
        zel::Button* tab = PillButton(tabNames[i], card, {0, 0}, kTabSize, kGrey, tabWords[i]);
        zel::RectTransform* rt = zel::ensure_rect_transform(tab->game_object());
        rt->set_anchors({0.5f, 1}, {0.5f, 1});
        // i - 1 centres the three tabs on the card: x is -192, 0 and 192. Another number of tabs
        // needs another offset.
        rt->set_anchored_position({kTabGap * static_cast<float>(i - 1), kTabRow});
        // "Achievements" is the longest word the three tabs share a size for.
        if (zel::Transform* text = tab->transform().find("Text"))
            if (auto* label = text->game_object()->get_component<zel::Text>()) label->font_size = 20;
        view->m_tabs[static_cast<size_t>(i)].reset(tab->game_object()->get_component<zel::Image>());
        // The listener is owned by the view, whose plain pointer it captures; i is copied, so each
        // tab keeps its own index.
        tab->on_click.add_listener([view, i] { view->clickTab(i); }, view);
    }
    totalsPane(view, card);
    runsPane(view, card);
    achievementsPane(view, card);

    Bind(CornerClose(names::kBack, card), view, &RecordsView::clickBack);
    return page.root;
}

}  // namespace content
