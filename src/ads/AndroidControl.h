#pragma once
// The bridge to the host activity: calls its methods by name and keeps the
// callbacks of the last call for the activity's answer, which arrives through
// AndroidHelper. Without a host activity every call is answered at once as
// completed.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Singleton.h"

class AndroidControl : public ControlsBase<AndroidControl> {
public:
    using Callback = std::function<void()>;

    void Init() { m_IsInit = true; }

    void CallAndroidFunc(const std::string& funcName, const std::string& para, Callback complete, Callback skip,
                         Callback error);
    // Leaves the stored skip callback as it was.
    void CallAndroidFunc(const std::string& funcName, const std::string& para, Callback complete, Callback error);

    // The activity's answers. Only the first answer to a call counts: a
    // repeated one is logged and changes nothing.
    void CompleteCallback();
    void SkipCallback();
    void ErrorCallback();

    // One 50 ms pulse on the host; the caller checks the vibration setting.
    void PlayShock();

    // Counts one watched ad toward the achievements each time a call that
    // carried a completion callback completes. The profile lives above the
    // bridge, so the game installs the count at start-up
    // (AchieveManager::CountWatchedAds); it outlives resets of this control.
    static void SetAdWatchedHook(Callback hook);

    [[nodiscard]] bool IsInit() const { return m_IsInit; }
    [[nodiscard]] int64_t Calls() const { return mCalls; }

    Callback AdCompleteCallback;
    Callback AdSkipCallback;
    Callback AdErrorCallback;

private:
    void Call(const std::string& funcName, const std::string& para);
    bool TakeAnswer();

    bool m_IsInit = false;
    bool mAwaitingAnswer = false;
    int64_t mCalls = 0;
};
