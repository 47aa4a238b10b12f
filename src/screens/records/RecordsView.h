#pragma once
// The records page of the menu: three tabs over one card. Totals (best
// score, runs, points, gems, levels won, revives, time in runs), the ten best
// endless runs with their days, and every ball skin's unlock condition with
// its progress and whether it is met (the texts the shop's condition panel
// shows). What it shows is read from the records and the live profile each
// time the page is shown; it changes nothing.
//
// Every text the page shows itself is in RecordsText, for a later catalogue.
// The scene builder sets the references; any may be missing, and its part
// is then skipped.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace RecordsText {
inline constexpr const char* kTitle = "Records";
inline constexpr const char* kTabs[] = {"Totals", "Best runs", "Achievements"};
inline constexpr const char* kBestScore = "Best score";
inline constexpr const char* kRuns = "Runs played";
inline constexpr const char* kPoints = "Points";
inline constexpr const char* kGems = "Gems picked up";
inline constexpr const char* kLevelsWon = "Levels won";
inline constexpr const char* kRevives = "Revives used";
inline constexpr const char* kTime = "Time played";
inline constexpr const char* kNoRuns = "No endless runs yet: play one!";
inline constexpr const char* kMet = "Unlocked";
inline constexpr const char* kNotMet = "Locked";
}  // namespace RecordsText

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

    // "1 h 05 min", "4 min 09 s", "12 s": the time played as a player reads it.
    [[nodiscard]] static std::string FormatDuration(double seconds);

    [[nodiscard]] int tab() const { return m_tab; }

private:
    void refresh();
    void showTab(int tab);

    int m_tab = 0;
};
