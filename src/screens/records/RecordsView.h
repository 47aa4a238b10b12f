#pragma once
// The records page of the menu: three tabs over one card. Totals (best
// score, runs, points, gems, levels won, revives, time in runs), the ten best
// endless runs with their days, and every ball skin's unlock condition with
// its progress and whether it is met (the texts the shop's condition panel
// shows). What it shows is read from the records and the live profile each
// time the page is shown; it changes nothing.
//
// Its words, numbers, days and times are written the current language's way
// and follow a change of language at once.
// The scene builder sets the references; any may be missing, and its part
// is then skipped.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class RecordsView : public zel::Component {
public:
    static constexpr int kTabCount = 3;
    enum Total { BestScore, Runs, Points, Gems, LevelsWon, Revives, Time, kTotalCount };

    struct RunRow {
        zel::Ref<zel::GameObject> row;
        zel::Ref<zel::Text> rank, points, date;
    };
    struct AchievementRow {
        int ball = 0;  // the ball skin the condition unlocks
        zel::Ref<zel::Text> condition, progress, status;
    };

    std::array<zel::Ref<zel::Image>, kTabCount> m_tabs;  // the tab buttons' faces
    std::array<zel::Ref<zel::GameObject>, kTabCount> m_panes;
    std::array<zel::Ref<zel::Text>, kTotalCount> m_totals;
    std::vector<RunRow> m_runs;
    zel::Ref<zel::Text> m_noRuns;
    std::vector<AchievementRow> m_achievements;

    void on_enable() override;
    void on_disable() override;

    void clickTab(int tab);
    void clickBack();

    [[nodiscard]] int tab() const { return m_tab; }

private:
    void refresh();
    void showTab(int tab);

    int m_tab = 0;
};
