#pragma once
// Tells the player, once per run of failed saves, that progress is only in
// memory: "Progress could not be saved: <reason>" in a strip at the top of
// the screen for a few seconds. A save that works again takes the strip
// down at once, and the next failure after it is told again.
//
// It lives on its own surviving canvas above every other one, the ads' too,
// so no scene or ad hides it; it catches no pointer, so the game below plays on.
#include <string>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

class SaveNoticeView : public zel::Component {
public:
    static constexpr int kSortingOrder = 30100;
    static constexpr double kShowSeconds = 5.0;  // real seconds

    // A surviving object of its own; null when no world is current.
    static SaveNoticeView* Create();

    void awake() override;
    void late_update() override;

    [[nodiscard]] static std::string NoticeText(const std::string& reason);

    // The parts, for tests and tools; null until awake ran.
    [[nodiscard]] zel::GameObject* strip() const { return m_strip.get(); }
    [[nodiscard]] zel::Text* text() const { return m_text.get(); }

private:
    void show(const std::string& reason);
    void hide();

    zel::Ref<zel::GameObject> m_strip;
    zel::Ref<zel::Text> m_text;
    int m_toldRuns = 0;      // failure runs already told
    double m_hideAt = -1;    // real time the strip goes, -1 while hidden
};
