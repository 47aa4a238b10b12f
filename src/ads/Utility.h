#pragma once
#include <string_view>

namespace Utility {
// Every ad line is an error-level line "[IADS]" + tag + " " + info, so it
// survives the log filters of release builds.
void Log(std::string_view tag, std::string_view info);
}  // namespace Utility
