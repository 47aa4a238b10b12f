#pragma once
// The fail panel of the run scene: the run's points and the best score (with
// a celebration when the run beat it), the
// player level with its experience bar, the selected ball, and the ways on:
// revive by video (endless runs, at most four times a run), a level by video,
// the prize wheel, home (paying the run's gems) and share (on the desktop:
// a line with the score copied to the clipboard, told by a toast).
//
// The panel is built hidden; the run screen shows it and calls show() for
// every lost run, and hides it again when a revive goes through.
#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/UserInfo.h"
#include "run/FailPanel.h"
#include "screens/widgets/BestCelebration.h"

class FailView : public FailPanel {
public:
    static constexpr int32_t kRevivesBeforeLast = 3;  // the fourth revive takes the button away

    zel::Ref<zel::Text> m_scoreTxt;
    zel::Ref<zel::Text> m_scoreMaxTxt;
    zel::Ref<zel::Text> m_lvTxtWords;
    zel::Ref<zel::Text> m_lvTxt;
    zel::Ref<zel::Slider> m_lvSlider;
    zel::Ref<zel::GameObject> m_lvEf;
    zel::Ref<zel::Image> m_ballSp;
    zel::Ref<zel::Image> m_zhuanPanBg;
    zel::Ref<zel::GameObject> m_zhuanPan;  // the prize wheel (zhuanpan)
    zel::Ref<zel::Button> m_saveBtn;
    zel::Ref<zel::Button> m_backBtn;
    zel::Ref<zel::Button> m_shareBtn;  // where the share's toast shows; may be none
    zel::Ref<zel::GameObject> m_lvAds;
    // The "New best!" ribbon, shown and played when an endless run beat the
    // best score that stood when it began; may be none.
    zel::Ref<BestCelebration> m_newBest;

    void on_enable() override;

    void show() override;
    void clickSave();
    void clickLvAds();
    void clickZhuanPan();
    void clickHome();
    void clickShare();

    // What the videos' callbacks run; public so a host can replay a result.
    void onReviveResult(bool result);
    void onLevelUpResult(bool result);

    // What share copies: the run's points and the best score.
    [[nodiscard]] static std::string ShareText(int32_t points, int32_t best);

private:
    // One level up: the wheel entry's cover goes, the effect shows.
    void levelUp();

    bool m_wasEnabled = false;
    bool m_wentHome = false;
    zel::Sequence m_pulse;
};
