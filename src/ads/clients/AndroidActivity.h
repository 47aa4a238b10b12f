#pragma once
// What the Android bridge needs from the host activity: calling one of its
// methods by name, and the runtime permission questions. The activity
// answers a call later by sending "AdCompleteCallback", "AdSkipCallback" or
// "AdErrorCallback" to the AndroidHelper component (AndroidHelper::SendMessage).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using ActivityArg = std::variant<std::string, std::vector<int64_t>, int32_t>;

class IAndroidActivity {
public:
    virtual ~IAndroidActivity() = default;
    virtual void Call(std::string_view method, const std::vector<ActivityArg>& args) = 0;
    [[nodiscard]] virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    virtual void RequestUserPermission(std::string_view permission) = 0;
};
