/*
 * Fills the records page and switches between its three panes. Each time the component is enabled,
 * refresh copies the figures from Records and the live UserInfo into the labels, and showTab then
 * brings back the tab last chosen, since m_tab outlives a hidden page. Changing tabs only toggles
 * panes and tints buttons, so the figures stay as they were read until the page is enabled again.
 * Texts that depend on the language are mostly handed over as functions that compose them, so they
 * can be built again later.
 */
#include "screens/records/RecordsView.h"

#include <functional>

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
#include "engine/text/LocalizedText.h"
#include "progress/AchieveManager.h"
#include "progress/Records.h"
#include "run/GameManager.h"
#include "screens/widgets/GridPage.h"
#include "screens/widgets/PageHide.h"

namespace {

const zel::Color kTabOn = zel::Color::rgb255(255, 214, 90);
const zel::Color kTabOff = zel::Color::rgb255(120, 128, 150);
const zel::Color kMetColor = zel::Color::rgb255(96, 220, 120);
const zel::Color kNotMetColor = zel::Color::rgb255(170, 176, 196);

void setText(const zel::Ref<zel::Text>& t, const std::string& s) {
    if (zel::Text* text = t.get()) text->set_text(s);
}

// Built again in the new language when it changes.
void setWords(const zel::Ref<zel::Text>& t, std::function<std::string()> compose) {
    text::Localize(t.get(), std::move(compose));
}

// Captures the number by value, since the label may be composed again long after refresh has
// returned.
void setNumber(const zel::Ref<zel::Text>& t, long long n) {
    setWords(t, [n] { return text::Number(n); });
}

}  // namespace

void RecordsView::on_enable() {
    DrawOnlyUi(true);
    refresh();
    showTab(m_tab);
}

void RecordsView::on_disable() { DrawOnlyUi(false); }

void RecordsView::refresh() {
    const Records& records = Records::Instance();
    const Records::Totals& t = records.totals();
    const UserInfo& u = GameManager::Instance().user();
    setNumber(m_totals[BestScore], u.BestScore);
    setNumber(m_totals[Runs], t.runs);
    setNumber(m_totals[Points], t.points);
    setNumber(m_totals[Gems], t.gems);
    setNumber(m_totals[LevelsWon], t.levelsWon);
    setNumber(m_totals[Revives], t.revives);
    const double seconds = t.seconds;
    setWords(m_totals[Time], [seconds] { return text::Duration(seconds); });

    const auto& best = records.bestRuns();
    // The rows are fixed in number and the list may be shorter: with 10 rows and 3 runs, rows 0 to
    // 2 are filled and rows 3 to 9 are hidden. Runs beyond the last row are left out.
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const RunRow& row = m_runs[i];
        const bool has = i < best.size();
        if (zel::GameObject* r = row.row.get()) r->set_active(has);
        if (!has) continue;
        setText(row.rank, std::to_string(i + 1) + ".");
        setNumber(row.points, best[i].points);
        setWords(row.date, [day = best[i].date] { return text::Date(day); });
    }
    if (zel::Text* none = m_noRuns.get()) none->game_object()->set_active(best.empty());

    for (const AchievementRow& row : m_achievements) {
        // The range is checked before the array is read, so a negative ball number or one past the
        // end of BallABuyTp counts as not met.
        const bool met = row.ball >= 0 && static_cast<size_t>(row.ball) < u.BallABuyTp.size() &&
                         u.BallABuyTp[static_cast<size_t>(row.ball)] != 0;
        if (const auto words = AchieveManager::GetBallReLockWords(row.ball))
            text::Localize(row.condition.get(), words->key, {words->number});
        setText(row.progress, AchieveManager::GetBallReLockJinduStr(u, row.ball));
        // The colour goes on only when Localize hands back a label, which also covers a row
        // without a status text.
        if (zel::Text* s = text::Localize(row.status.get(), met ? text::T::RecordsUnlocked : text::T::RecordsLocked))
            s->set_color(met ? kMetColor : kNotMetColor);
    }
}

void RecordsView::showTab(int tab) {
    // Refused before m_tab changes, so m_tab stays a valid index for the next on_enable.
    if (tab < 0 || tab >= kTabCount) return;
    m_tab = tab;
    for (int i = 0; i < kTabCount; ++i) {
        if (zel::GameObject* pane = m_panes[static_cast<size_t>(i)].get()) pane->set_active(i == tab);
        if (zel::Image* face = m_tabs[static_cast<size_t>(i)].get()) face->set_color(i == tab ? kTabOn : kTabOff);
    }
}

void RecordsView::clickTab(int tab) {
    showTab(tab);
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}

void RecordsView::clickBack() {
    PageHide::Close(*game_object());
    AudioManager::PlayEffectAudio(SoundIds::ButtonTAp, false, false);
}
