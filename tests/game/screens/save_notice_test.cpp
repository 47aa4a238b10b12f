/*
 * Checks the notice that tells the player a save has failed, using real saves into a folder that
 * can be broken and restored. SaveDataManager takes the save or the report about the lasting copy,
 * and a world frame then lets the notice show, hide or time out. The singletons outlive a single
 * test, so SetUp clears them before it creates the world and the notice.
 */
#include <gtest/gtest.h>

#include "platform/world.h"
#include "progress/SaveDataManager.h"
#include "screens/widgets/SaveNoticeView.h"
#include "engine/base/Singleton.h"
#include "support/flaky_folder.h"
#include "support/kept_registrations.h"

namespace {

class SaveNotice : public ::testing::Test {
protected:
    KeptRegistrations kept_registrations_;  // first: SetUp's stand-ins are taken back
    void SetUp() override {
        Util::SingletonRegistry::resetAll();
        world = std::make_unique<zel::World>();
        notice = SaveNoticeView::Create();
        ASSERT_NE(notice, nullptr);
        frame();
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the singletons still exist.
        world.reset();
        Util::SingletonRegistry::resetAll();
    }
    void frame() { world->frame(0.1f); }
    // Runs whole 0.1 frames until s is covered, and may run one more: ten additions of 0.1 give
    // just under 1.0 in a double, so seconds(1) runs 11 frames.
    void seconds(double s) {
        for (double t = 0; t < s; t += 0.1) frame();
    }
    // A null strip counts as not shown, so this can be asked before any failure.
    bool shown() const { return notice->strip() && notice->strip()->active_self(); }
    static bool save() { return SaveDataManager::Instance().SaveDate(); }

    FlakyFolder folder;
    std::unique_ptr<zel::World> world;
    SaveNoticeView* notice = nullptr;
};

}  // namespace

TEST_F(SaveNotice, ToldOncePerRunOfFailuresAndTakenDownBySuccess) {
    EXPECT_FALSE(shown());
    folder.breakIt();
    ASSERT_FALSE(save());
    frame();
    ASSERT_TRUE(shown());
    EXPECT_EQ(notice->text()->text(), "Progress could not be saved: Not a directory");
    seconds(SaveNoticeView::kShowSeconds + 0.2);
    EXPECT_FALSE(shown()) << "it goes after a few seconds";
    // This failure follows another with no success between, so it belongs to the run already told.
    ASSERT_FALSE(save());
    seconds(1);
    EXPECT_FALSE(shown()) << "the same run of failures is not told again";

    folder.restore();
    ASSERT_TRUE(save());
    folder.breakIt();
    ASSERT_FALSE(save());
    frame();
    EXPECT_TRUE(shown()) << "a failure after a working save is news";
    folder.restore();
    ASSERT_TRUE(save());
    frame();
    EXPECT_FALSE(shown()) << "a save that works takes it down at once";
}

TEST_F(SaveNotice, SurvivesSceneSwitchesAboveEveryCanvas) {
    zel::SceneRegistry::add("Other", [](zel::World&) {});
    world->load_scene("Other");
    frame();
    ASSERT_NE(notice->game_object(), nullptr);
    EXPECT_GT(notice->game_object()->get_component<zel::Canvas>()->sorting_order, 30000);
}

// The browser's copy in IndexedDB is refused after the page's own file took
// the write: the player is told, and writes that work in memory alone do not
// take the notice down or tell it again; only the copy catching up does.
TEST_F(SaveNotice, ARefusedLastingCopyIsAFailedSaveUntilItCatchesUp) {
    auto& saves = SaveDataManager::Instance();
    ASSERT_TRUE(save());
    saves.lastingCopyFailed("QuotaExceededError");
    frame();
    ASSERT_TRUE(shown());
    EXPECT_EQ(notice->text()->text(), "Progress could not be saved: QuotaExceededError");
    EXPECT_TRUE(saves.unsaved());
    // Taken after the first refusal, so the equal count further down proves that the second
    // refusal opened no new run.
    const int runs = saves.saveFailureRuns();

    ASSERT_TRUE(save()) << "the page's own file still takes it";
    saves.lastingCopyFailed("QuotaExceededError");
    frame();
    EXPECT_TRUE(saves.unsaved());
    EXPECT_EQ(saves.saveFailureRuns(), runs) << "one run of failures, told once";
    EXPECT_TRUE(shown());

    saves.lastingCopyCaughtUp();
    frame();
    EXPECT_FALSE(saves.unsaved());
    EXPECT_FALSE(shown());
    ASSERT_TRUE(save());
    EXPECT_FALSE(saves.unsaved()) << "a caught-up copy leaves later saves as they are";
}
