/*
 * Sends named calls to the host activity and routes the answer to the callback stored for it.
 * CallAndroidFunc stores the callbacks, Call raises the waiting flag, and an answer method lowers
 * it through TakeAnswer before it runs its callback. There is one set of callbacks and one flag,
 * so a new call takes the place of one still waiting.
 */
#include "ads/AndroidControl.h"

#include <vector>

#include "ads/AdClients.h"
#include "platform/log.h"

namespace {
// A function-local static is built on first use, so the hook can be set before the control exists.
AndroidControl::Callback& AdWatchedHook() {
    static AndroidControl::Callback hook;
    return hook;
}
}  // namespace

void AndroidControl::SetAdWatchedHook(Callback hook) { AdWatchedHook() = std::move(hook); }

void AndroidControl::CallAndroidFunc(const std::string& funcName, const std::string& para, Callback complete,
                                     Callback skip, Callback error) {
    // Stored before Call, because with no activity the answer runs inside Call itself.
    AdCompleteCallback = std::move(complete);
    AdSkipCallback = std::move(skip);
    AdErrorCallback = std::move(error);
    Call(funcName, para);
}

void AndroidControl::CallAndroidFunc(const std::string& funcName, const std::string& para, Callback complete,
                                     Callback error) {
    AdCompleteCallback = std::move(complete);
    AdErrorCallback = std::move(error);
    Call(funcName, para);
}

void AndroidControl::Call(const std::string& funcName, const std::string& para) {
    ++mCalls;
    mAwaitingAnswer = true;
    IAndroidActivity* activity = AdClients::Instance().Activity();
    if (!activity) {
        CompleteCallback();
        return;
    }
    std::vector<ActivityArg> args;
    if (!para.empty()) args.emplace_back(para);
    activity->Call(funcName, args);
}

bool AndroidControl::TakeAnswer() {
    if (!mAwaitingAnswer) {
        zel::log::warning("AndroidControl: an answer came with no call waiting for it; ignored");
        return false;
    }
    // Lowered before the callback runs, so a callback that makes a new call can raise it afresh.
    mAwaitingAnswer = false;
    return true;
}

void AndroidControl::CompleteCallback() {
    zel::log::info("AndroidControl call succ");
    if (!TakeAnswer()) return;
    if (AdCompleteCallback) {
        if (const Callback& watched = AdWatchedHook()) watched();
        AdCompleteCallback();
    }
}

void AndroidControl::SkipCallback() {
    zel::log::info("AndroidControl call Fail");
    if (!TakeAnswer()) return;
    if (AdSkipCallback) AdSkipCallback();
}

void AndroidControl::ErrorCallback() {
    zel::log::info("AndroidControl call Fail");
    if (!TakeAnswer()) return;
    if (AdErrorCallback) AdErrorCallback();
}

void AndroidControl::PlayShock() {
    IAndroidActivity* activity = AdClients::Instance().Activity();
    if (!activity) return;
    // A wait of 0 ms, then 50 ms on, with -1 for no repeat. This bypasses Call, so an awaited ad
    // answer is left alone.
    activity->Call("StartShock", {ActivityArg(std::vector<int64_t>{0, 50}), ActivityArg(int32_t{-1})});
}
