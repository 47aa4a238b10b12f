#pragma once
// The host activity of the desktop game, standing in for the Android one:
// "StartShock" becomes a short vibration of the host, "doback" asks the
// player whether to quit and quits on yes, and runtime permissions are not
// needed. Every call is recorded.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/clients/AndroidActivity.h"
#include "ads/standins/HostActivity.h"

class DesktopActivity : public IAndroidActivity {
public:
    struct CallRecord {
        std::string method;
        std::vector<ActivityArg> args;
    };

    // Delivers an answer ("AdCompleteCallback", "AdSkipCallback",
    // "AdErrorCallback") to the bridge; false when nobody took it.
    using Reply = std::function<bool(std::string_view message)>;

    explicit DesktopActivity(std::shared_ptr<HostActivity> host) : host_(std::move(host)) {}

    // Whoever installs the stand-ins points this at the bridge; until then
    // answers are logged and dropped.
    void SetReply(Reply reply) { reply_ = std::move(reply); }

    void Call(std::string_view method, const std::vector<ActivityArg>& args) override;
    [[nodiscard]] bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;

    void SetHost(std::shared_ptr<HostActivity> host) { host_ = std::move(host); }
    [[nodiscard]] HostActivity* Host() const { return host_.get(); }

    [[nodiscard]] const std::vector<CallRecord>& Calls() const { return calls_; }
    [[nodiscard]] const std::set<std::string>& PermissionsAsked() const { return permissions_; }
    [[nodiscard]] bool QuitQuestionOpen() const { return *asking_; }

private:
    void StartShock(const std::vector<ActivityArg>& args);
    void DoBack();
    void Answer(std::string_view message) const;

    std::shared_ptr<HostActivity> host_;
    Reply reply_;
    std::vector<CallRecord> calls_;
    std::set<std::string> permissions_;
    // Shared with the pending answer, which may outlive a replaced host.
    std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
    bool permissionsLogged_ = false;
};
