#pragma once
// The asset index of the asset-bundle framework, as the loaders see it: a
// listing query and a load of a listed name. No index is loaded in this game,
// so the query answers false and every load goes to the resource store; a host
// or a test may install one.
#include <functional>
#include <memory>
#include <string>

#include "platform/resources.h"

namespace Engine {

class AssetIndex {
public:
    using Delivered = std::function<void(std::shared_ptr<zel::Asset>)>;
    static constexpr const char* kPrefix = "Assets/AssetBundle/";

    virtual ~AssetIndex() = default;
    // name carries the prefix already.
    [[nodiscard]] virtual bool Contains(const std::string& name) const = 0;
    // Loads a listed name and calls done once with the object (null when the
    // load failed), now or later.
    virtual void Load(const std::string& name, Delivered done) = 0;

    // The installed index, or null.
    static AssetIndex* Current();
    // Installs index (null removes it) and returns the previous one.
    static std::unique_ptr<AssetIndex> Install(std::unique_ptr<AssetIndex> index);

    // Whether the installed index lists path (prefixed before the lookup).
    [[nodiscard]] static bool IsListed(const std::string& path);
    // Hands path to the installed index; false, and no call, when the index
    // does not list it.
    static bool Request(const std::string& path, Delivered done);
};

}  // namespace Engine
