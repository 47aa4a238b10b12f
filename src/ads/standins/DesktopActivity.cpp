#include "ads/standins/DesktopActivity.h"

#include <algorithm>

#include "platform/log.h"

namespace {
// A vibration of the desktop host is a short effect; a pattern that asks for
// more is cut rather than left rumbling.
constexpr int64_t kLongestPulseMs = 1000;
constexpr size_t kLongestPattern = 16;
}  // namespace

void DesktopActivity::Call(std::string_view method, const std::vector<ActivityArg>& args) {
    calls_.push_back({std::string(method), args});
    if (method == "StartShock") {
        StartShock(args);
    } else if (method == "doback") {
        DoBack();
    } else {
        zel::log::warning("host activity: no method '" + std::string(method) + "'");
        Answer("AdErrorCallback");
    }
}

void DesktopActivity::StartShock(const std::vector<ActivityArg>& args) {
    const auto* pattern = args.empty() ? nullptr : std::get_if<std::vector<int64_t>>(&args[0]);
    if (!pattern) {
        zel::log::warning("host activity: StartShock without a vibration pattern");
        return;
    }
    const auto* repeatArg = args.size() > 1 ? std::get_if<int32_t>(&args[1]) : nullptr;
    std::vector<int64_t> safe(pattern->begin(), pattern->begin() + std::min(pattern->size(), kLongestPattern));
    for (auto& ms : safe) ms = std::clamp<int64_t>(ms, 0, kLongestPulseMs);
    // A repeating pattern would never stop on a desktop without a cancel call.
    const int repeat = -1;
    if (repeatArg && *repeatArg != -1) zel::log::warning("host activity: StartShock repeat ignored");
    if (host_) host_->vibrate(safe, repeat);
}

void DesktopActivity::DoBack() {
    if (*asking_) return;  // the question is already on screen
    if (!host_) {
        Answer("AdSkipCallback");
        return;
    }
    *asking_ = true;
    std::weak_ptr<HostActivity> host = host_;
    auto asking = asking_;
    // A copy, as the answer may come after this activity is gone.
    host_->ask_quit([host, asking, reply = reply_](bool yes) {
        if (!*asking) return;  // one answer per question
        *asking = false;
        if (yes) {
            if (auto h = host.lock()) h->quit();
            return;
        }
        if (reply) reply("AdSkipCallback");
    });
}

bool DesktopActivity::HasUserAuthorizedPermission(std::string_view permission) {
    permissions_.insert(std::string(permission));
    if (!permissionsLogged_) {
        permissionsLogged_ = true;
        zel::log::info("host activity: runtime permissions are not needed on the desktop");
    }
    return true;
}

void DesktopActivity::RequestUserPermission(std::string_view permission) {
    // The desktop grants every permission at once: asking only records it.
    static_cast<void>(HasUserAuthorizedPermission(permission));
}

void DesktopActivity::Answer(std::string_view message) const {
    if (reply_) {
        reply_(message);
        return;
    }
    zel::log::warning("host activity: nobody receives " + std::string(message));
}
