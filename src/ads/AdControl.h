#pragma once
// The second ad entry point. It shows nothing and never calls back: the
// loading screen, a won run, a tube-skin purchase and the win screen's
// doubled reward call it with their placement ids ("1", "3", "4", "5").
#include <memory>
#include <string>

#include "ads/AndroidControl.h"
#include "engine/base/Singleton.h"

struct AdModels {
    bool m_IsLoad = false;
    bool m_IsShow = false;
    [[nodiscard]] bool IsLoad() const { return m_IsLoad; }
    void IsLoad(bool v) { m_IsLoad = v; }
    [[nodiscard]] bool IsShow() const { return m_IsShow; }
    void IsShow(bool v) { m_IsShow = v; }
};

class AdControl : public ControlsBase<AdControl> {
public:
    // First call only: creates the model with IsLoad set.
    void Init();
    void InitAdSDK();
    // Before Init there is no model: the setters do nothing and the getters answer false.
    void setAdIsLoad(bool v);
    [[nodiscard]] bool getAdIsLoad() const;
    void setAdIsShow(bool v);
    [[nodiscard]] bool getAdIsShow() const;
    void InitEventListener() {}
    void RemoveEventListener() {}
    void ShowAd(const std::string& id, AndroidControl::Callback succ, AndroidControl::Callback fail) {}

    [[nodiscard]] bool IsInit() const { return m_IsInit; }
    [[nodiscard]] bool IsAdInit() const { return m_IsAdInit; }

private:
    std::unique_ptr<AdModels> m_AdInfo;
    bool m_IsInit = false;
    bool m_IsAdInit = false;
};
