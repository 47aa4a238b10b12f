/*
 * Exercises the image cache object, which is made on first use inside a World and keeps its files
 * in an ImageCache folder under the data directory. The fixture points that directory at a
 * temporary folder, and a test that needs the object creates a World before calling Instance().
 * The World is local to the test body, so it is gone before TearDown resets the directory and
 * deletes the folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/util/WeChatImageDownload.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fs = std::filesystem;

namespace {

class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        data_ = fs::temp_directory_path() / ("zelvrin-imagecache-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        zel::set_data_dir(data_);
    }
    void TearDown() override {
        zel::set_data_dir(std::nullopt);
        fs::remove_all(data_);
    }
    fs::path data_;
};

}  // namespace

TEST_F(ImageCache, FirstUseMakesAPersistentObjectAndTheFolder) {
    zel::World world;
    WeChatImageDownload* cache = WeChatImageDownload::Instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(WeChatImageDownload::GetInstance(), cache);
    EXPECT_EQ(cache->game_object()->name(), "WeChatImageDownload");
    EXPECT_TRUE(cache->game_object()->survives_scene_switch());
    EXPECT_EQ(world.find("WeChatImageDownload"), cache->game_object());

    // The empty last component gives the path a trailing separator; without it the two paths would
    // compare unequal.
    EXPECT_EQ(WeChatImageDownload::path(), data_ / "ImageCache" / "");
    EXPECT_TRUE(fs::is_directory(data_ / "ImageCache"));
    EXPECT_EQ(cache->wxPic.size(), 55u);
    for (const auto& slot : cache->wxPic) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(WeChatImageDownload::spriteCnt, 0);
    EXPECT_TRUE(cache->code2PicID.empty());
}

TEST_F(ImageCache, ADestroyedCacheIsMadeAfresh) {
    zel::World world;
    WeChatImageDownload* first = WeChatImageDownload::Instance();
    ASSERT_NE(first, nullptr);
    // Marks the first object. The check below looks for this entry and not for a new address,
    // since an allocator may hand out the same address again.
    first->code2PicID[3] = 9;
    zel::destroy(first->game_object());
    world.frame(0.02f);
    WeChatImageDownload* second = WeChatImageDownload::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->code2PicID.empty());
    EXPECT_EQ(world.find("WeChatImageDownload"), second->game_object());
}

TEST_F(ImageCache, WithoutAWorldThereIsNoCache) {
    zel::log::Capture log;
    EXPECT_EQ(WeChatImageDownload::Instance(), nullptr);
    EXPECT_EQ(log.count(zel::log::Level::Error), 1);
}

TEST_F(ImageCache, InitReportsAFolderItCannotMake) {
    // SetUp only names the data folder, so it has to exist before a file can be put in it.
    fs::create_directories(data_);
    // The temporary stream closes at the end of the statement, so a regular file holds the
    // folder's name before the cache is made. Instance() still returns an object then, and it is
    // Init() that reports the failure.
    std::ofstream(data_ / "ImageCache") << "a file in the way";
    zel::World world;
    zel::log::Capture log;
    WeChatImageDownload* cache = WeChatImageDownload::Instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->Init());
    EXPECT_TRUE(log.contains("cannot create the image cache"));
}

TEST_F(ImageCache, CachedFilesStayInsideTheFolder) {
    EXPECT_EQ(WeChatImageDownload::CachedFile("head_12.png"), data_ / "ImageCache" / "head_12.png");
    // Only plain names pass: "a/b.png" is refused although it would stay below the folder, and so
    // is a name with a backslash.
    for (const char* bad : {"", "..", "../prefs.json", "a/b.png", "/etc/passwd", "..\\x"}) {
        zel::log::Capture log;
        EXPECT_EQ(WeChatImageDownload::CachedFile(bad), std::nullopt) << bad;
        EXPECT_TRUE(log.contains("refused file name")) << bad;
    }
}
