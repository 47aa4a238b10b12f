/*
 * Maps a message name from the host activity to one of three answer methods, each of which
 * forwards to the AndroidControl singleton.
 */
#include "ads/AndroidHelper.h"

#include <string>

#include "ads/AndroidControl.h"
#include "platform/log.h"

void AndroidHelper::AdCompleteCallback() { AndroidControl::Instance().CompleteCallback(); }
void AndroidHelper::AdSkipCallback() { AndroidControl::Instance().SkipCallback(); }
void AndroidHelper::AdErrorCallback() { AndroidControl::Instance().ErrorCallback(); }

// True means the name was known and forwarded, not that the answer counted: AndroidControl still
// drops one that no call is waiting for.
bool AndroidHelper::SendMessage(std::string_view message) {
    AndroidHelper* helper = Instance();
    if (!helper) {
        zel::log::warning("host activity: no AndroidHelper to receive " + std::string(message));
        return false;
    }
    if (message == "AdCompleteCallback") {
        helper->AdCompleteCallback();
    } else if (message == "AdSkipCallback") {
        helper->AdSkipCallback();
    } else if (message == "AdErrorCallback") {
        helper->AdErrorCallback();
    } else {
        zel::log::warning("AndroidHelper: no method " + std::string(message));
        return false;
    }
    return true;
}
