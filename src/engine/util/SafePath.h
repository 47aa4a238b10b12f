#pragma once
// File names that arrive from outside (callers, downloads) are joined to a
// folder the program owns; a name must never reach outside that folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

// A plain name: not empty, not "." or "..", no '/', '\\' or NUL. Absolute
// paths and any traversal fail on the separator rule.
bool IsSafeFileName(std::string_view name);

// folder / name when the name is safe, else nullopt and an error in the log.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& folder, std::string_view name);

}  // namespace Engine
