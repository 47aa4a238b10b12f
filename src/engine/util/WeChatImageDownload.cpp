/*
 * Creates the cache component on demand and prepares its folder. Instance() returns the component
 * even when Init() fails, so a caller cannot take a non-null result as proof that the folder
 * exists.
 */
#include "engine/util/WeChatImageDownload.h"

#include <system_error>

#include "engine/util/SafePath.h"
#include "platform/log.h"
#include "platform/prefs.h"

WeChatImageDownload* WeChatImageDownload::Instance() {
    if (auto* live = s_instance.get()) return live;
    auto* go = zel::GameObject::create(kObjectName);
    if (!go) return nullptr;
    go->dont_destroy_on_load();
    auto* cache = go->add_component<WeChatImageDownload>();
    s_instance.reset(cache);
    cache->Init();
    return cache;
}

bool WeChatImageDownload::Init() {
    wxPic = {};
    spriteCnt = 0;
    code2PicID.clear();
    auto folder = path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is no error for create_directories; is_directory also catches a path that
    // is something else.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        zel::log::error("cannot create the image cache " + folder.string() + (ec ? ": " + ec.message() : ""));
        return false;
    }
    return true;
}

// Appending the empty part adds the trailing separator.
std::filesystem::path WeChatImageDownload::path() { return zel::data_dir() / "ImageCache" / ""; }

std::optional<std::filesystem::path> WeChatImageDownload::CachedFile(std::string_view fileName) {
    return Engine::SafeJoin(path(), fileName);
}
