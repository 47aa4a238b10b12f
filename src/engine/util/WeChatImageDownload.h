#pragma once
// The image cache: a component on its own scene object that survives scene
// switches, owning the folder <data dir>/ImageCache/ and the sprite slots of
// downloaded pictures.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

class WeChatImageDownload : public zel::Component {
public:
    static constexpr size_t kPicCount = 55;
    static constexpr const char* kObjectName = "WeChatImageDownload";

    // On first use (and again after the object was destroyed) creates the
    // object "WeChatImageDownload" with this component, marks it to survive
    // scene switches and runs Init(). Null, logged, without a live world.
    static WeChatImageDownload* Instance();
    static WeChatImageDownload* GetInstance() { return Instance(); }

    // Creates the cache folder when missing and empties the slots. False,
    // logged, when the folder cannot be made.
    bool Init();

    // <data dir>/ImageCache/, with the trailing separator.
    static std::filesystem::path path();
    // Where a cached picture of that name lives; nullopt (logged) for a name
    // that is not a plain file name, so a downloaded name cannot leave the folder.
    static std::optional<std::filesystem::path> CachedFile(std::string_view fileName);

    // Sprites are shared assets of the resource store.
    std::array<std::shared_ptr<zel::Asset>, kPicCount> wxPic;
    std::map<int, int> code2PicID;
    std::vector<std::shared_ptr<zel::Asset>> wxSprite;
    static inline int spriteCnt = 0;

private:
    static inline zel::Ref<WeChatImageDownload> s_instance;
};
