#pragma once
// What the player sees of the stand-in networks: the full-screen ad with its
// countdown and close button, and the banner strip. It mirrors the stage it
// is given at the end of every frame, so whatever the networks did
// during the frame is on screen when it is drawn, and the next frame's
// pointer events are hit-tested against it.
//
// It lives on its own canvas above every other one. While an ad is on screen
// a full-screen raycast target swallows every press, so the game below gets
// none; the close button on it (or Escape) skips the ad through the stage.
//
// The banner has a band of its own along the bottom edge, the whole width of
// the screen, which the game's canvases leave out of their area
// (kBandHeight), so nothing the player presses ever sits under an ad. The
// band and the banner swallow presses: nothing here opens an advertiser's
// page, and a press meant for an ad must not reach the button it covers.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class AdStage;
struct AdBannerState;
struct AdOverlayState;

class AdStageView : public zel::Component {
public:
    // Above any canvas a scene may bring.
    static constexpr int kSortingOrder = 30000;
    // Canvas units per density-independent pixel of a banner size: at the
    // reference resolution a standard banner is 320x50 pixels, and it grows
    // with the window as the rest of the interface does.
    static constexpr float kUnitsPerDp = 1.0f;
    // The band kept for the standard banner (50 high, flush with the
    // bottom) with a thin rim above it, in canvas units of a canvas scaled
    // as this one is.
    static constexpr float kBandHeight = 56.0f;

    // The stage to show, looked up every frame: the stand-ins behind it may
    // be replaced while the view lives.
    using StageSource = std::function<AdStage&()>;

    // Made under the given parent (the orchestrator's surviving object);
    // null when no world is current.
    static AdStageView* Create(zel::Transform* parent, StageSource stage);

    explicit AdStageView(StageSource stage = {}) : m_stage(std::move(stage)) {}

    void awake() override;
    // Escape skips an ad whose close button shows, as a click on it does.
    void update() override;
    void late_update() override;

    // Brings the tree in line with the stage state; late_update calls it.
    void Mirror(const AdOverlayState& overlay, const AdBannerState& banner);

    // The countdown as shown: whole seconds left, rounded up.
    [[nodiscard]] static std::string CountdownText(const AdOverlayState& overlay);
    [[nodiscard]] static std::string KindText(const AdOverlayState& overlay);

    // The parts, for tests and tools; null until awake ran.
    [[nodiscard]] zel::Canvas* canvas() const { return m_canvas.get(); }
    [[nodiscard]] zel::GameObject* overlayRoot() const { return m_overlay.get(); }
    [[nodiscard]] zel::Image* blocker() const { return m_blocker.get(); }
    [[nodiscard]] zel::Button* closeButton() const { return m_close.get(); }
    [[nodiscard]] zel::Text* networkText() const { return m_networkTxt.get(); }
    [[nodiscard]] zel::Text* placementText() const { return m_placementTxt.get(); }
    [[nodiscard]] zel::Text* kindText() const { return m_kindTxt.get(); }
    [[nodiscard]] zel::Text* countdownText() const { return m_countdownTxt.get(); }
    [[nodiscard]] zel::Image* progressFill() const { return m_progress.get(); }
    [[nodiscard]] zel::GameObject* bannerRoot() const { return m_banner.get(); }
    [[nodiscard]] zel::Image* band() const { return m_band.get(); }
    [[nodiscard]] zel::Text* bannerNameText() const { return m_bannerNameTxt.get(); }
    [[nodiscard]] zel::Text* bannerNetworkText() const { return m_bannerNetworkTxt.get(); }
    [[nodiscard]] zel::Text* bannerUnitText() const { return m_bannerUnitTxt.get(); }

private:
    void buildOverlay(zel::Transform* canvas);
    void buildCard(zel::Transform* overlay);
    void buildClose(zel::Transform* overlay);
    void buildBand(zel::Transform* canvas);
    void buildBanner(zel::Transform* canvas);
    void mirrorOverlay(const AdOverlayState& overlay);
    void mirrorBanner(const AdBannerState& banner);
    void placeBanner(const AdBannerState& banner);
    void mirrorStage();
    void onClose();

    StageSource m_stage;
    zel::Ref<zel::Canvas> m_canvas;
    zel::Ref<zel::GameObject> m_overlay;
    zel::Ref<zel::Image> m_blocker;
    zel::Ref<zel::Button> m_close;
    zel::Ref<zel::Text> m_networkTxt;
    zel::Ref<zel::Text> m_placementTxt;
    zel::Ref<zel::Text> m_kindTxt;
    zel::Ref<zel::Text> m_countdownTxt;
    zel::Ref<zel::Image> m_progress;
    zel::Ref<zel::Image> m_band;
    zel::Ref<zel::GameObject> m_banner;
    zel::Ref<zel::Text> m_bannerNameTxt;
    zel::Ref<zel::Text> m_bannerNetworkTxt;
    zel::Ref<zel::Text> m_bannerUnitTxt;
};
