#include "screens/records/RecordsView.h"

#include <cmath>
#include <cstdio>

#include "engine/AudioManager.h"
#include "engine/audio/SoundIds.h"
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

}  // namespace

std::string RecordsView::FormatDuration(double seconds) {
    const auto s = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
    char buf[48];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld h %02lld min", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(buf, sizeof buf, "%lld min %02lld s", s / 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld s", s);
    return buf;
}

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
    setText(m_totals[BestScore], std::to_string(u.BestScore));
    setText(m_totals[Runs], std::to_string(t.runs));
    setText(m_totals[Points], std::to_string(t.points));
    setText(m_totals[Gems], std::to_string(t.gems));
    setText(m_totals[LevelsWon], std::to_string(t.levelsWon));
    setText(m_totals[Revives], std::to_string(t.revives));
    setText(m_totals[Time], FormatDuration(t.seconds));

    const auto& best = records.bestRuns();
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const RunRow& row = m_runs[i];
        const bool has = i < best.size();
        if (zel::GameObject* r = row.row.get()) r->set_active(has);
        if (!has) continue;
        setText(row.rank, std::to_string(i + 1) + ".");
        setText(row.points, std::to_string(best[i].points));
        setText(row.date, best[i].date);
    }
    if (zel::Text* none = m_noRuns.get()) none->game_object()->set_active(best.empty());

    for (const AchievementRow& row : m_achievements) {
        const bool met = row.ball >= 0 && static_cast<size_t>(row.ball) < u.BallABuyTp.size() &&
                         u.BallABuyTp[static_cast<size_t>(row.ball)] != 0;
        setText(row.condition, AchieveManager::GetBallReLockStr(row.ball));
        setText(row.progress, AchieveManager::GetBallReLockJinduStr(u, row.ball));
        if (zel::Text* s = row.status.get()) {
            s->set_text(met ? RecordsText::kMet : RecordsText::kNotMet);
            s->set_color(met ? kMetColor : kNotMetColor);
        }
    }
}

void RecordsView::showTab(int tab) {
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
