/*
 * Judges a file name by its characters alone, without touching the disk, before joining it to a
 * folder.
 */
#include "engine/util/SafePath.h"

#include <string>

#include "platform/log.h"

namespace Engine {

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length is given because a plain C string would end at the NUL and drop it from the set.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& folder, std::string_view name) {
    if (!IsSafeFileName(name)) {
        zel::log::error("refused file name \"" + std::string(name) + "\": a plain name inside " +
                        folder.string() + " is required");
        return std::nullopt;
    }
    return folder / std::filesystem::path(std::string(name));
}

}  // namespace Engine
