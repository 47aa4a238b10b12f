/*
 * Holds the one installed index and sends path queries and loads to it.
 */
#include "engine/resources/AssetIndex.h"

namespace Engine {
namespace {
std::unique_ptr<AssetIndex>& installed() {
    static std::unique_ptr<AssetIndex> index;
    return index;
}
}  // namespace

AssetIndex* AssetIndex::Current() { return installed().get(); }

std::unique_ptr<AssetIndex> AssetIndex::Install(std::unique_ptr<AssetIndex> index) {
    auto previous = std::move(installed());
    installed() = std::move(index);
    return previous;
}

bool AssetIndex::IsListed(const std::string& path) {
    AssetIndex* index = Current();
    // The path "Audio/button" is looked up as "Assets/AssetBundle/Audio/button".
    return index && index->Contains(kPrefix + path);
}

bool AssetIndex::Request(const std::string& path, Delivered done) {
    // A true answer also proves that an index is installed, so Current() is not null below.
    if (!IsListed(path)) return false;
    Current()->Load(kPrefix + path, std::move(done));
    return true;
}

}  // namespace Engine
