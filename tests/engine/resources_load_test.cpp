/*
 * Checks the two places an asset can come from: the store of registered paths behind
 * ResourcesLoad, and an installable AssetIndex that some of the callback loaders ask first.
 * RegisterFixtures fills the store with good, throwing and empty builders, and FakeIndex plays the
 * index with a payload of its own. Since the two sources give different objects, comparing
 * pointers shows which one answered. Failures are expected to arrive as null and not as
 * exceptions.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ResourcesLoad.h"
#include "engine/resources/AssetIndex.h"
#include "engine/resources/AudioClipLoader.h"
#include "engine/resources/LoadManager.h"
#include "engine/resources/PrefabLoader.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

// These two types have no content. They differ only in type, which is what the typed loads accept
// or refuse.
struct Texture : zel::Asset {};
struct Text : zel::Asset {};

// Registered once for the whole suite: the store has no way to forget a path.
void RegisterFixtures() {
    static bool done = false;
    if (done) return;
    done = true;
    zel::Resources::add_asset("Texture/LoadTest/wall", [] { return std::make_shared<Texture>(); });
    zel::Resources::add_asset("Text/LoadTest/notes", [] { return std::make_shared<Text>(); });
    // Two ways for a builder to fail: this one throws, the next returns null. The return type is
    // spelled out because a lambda that only throws would otherwise return void.
    zel::Resources::add_asset("Texture/LoadTest/broken", []() -> std::shared_ptr<zel::Asset> {
        throw std::runtime_error("corrupt pixels");
    });
    zel::Resources::add_asset("Texture/LoadTest/empty", [] { return std::shared_ptr<zel::Asset>(); });
    zel::Resources::add_prefab("Prefab/LoadTest/Box", [](zel::Transform* parent) {
        return zel::GameObject::create("Box", parent);
    });
}

// An index listing some names; it remembers what it was asked and answers
// each request twice, to show that a request calls back only once.
class FakeIndex : public Engine::AssetIndex {
public:
    std::vector<std::string> listed, asked;
    // A separate object from the one in the store, so a test can tell by pointer that the index
    // delivered.
    std::shared_ptr<zel::Asset> payload = std::make_shared<Texture>();
    bool Contains(const std::string& name) const override {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    }
    // Delivers before it returns, so a test can read its counters straight after the call.
    void Load(const std::string& name, Delivered done) override {
        asked.push_back(name);
        done(payload);
        done(payload);
    }
};

class Loading : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }
    // The installed index is process-wide; left in place, it would go on answering requests in
    // later tests.
    void TearDown() override { Engine::AssetIndex::Install(nullptr); }
    zel::World world;
};

TEST_F(Loading, LoadGivesTheAssetOrNullAndNeverThrows) {
    zel::log::Capture log;
    EXPECT_EQ(ResourcesLoad::Load("Texture/LoadTest/missing"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "a missing path is not worth a line";

    auto wall = ResourcesLoad::Load<Texture>("Texture/LoadTest/wall");
    ASSERT_NE(wall, nullptr);
    // A second load gives the same object, not a new build. The loader table below relies on this
    // when it compares pointers.
    EXPECT_EQ(ResourcesLoad::Load("Texture/LoadTest/wall"), wall);
    EXPECT_EQ(ResourcesLoad::Load<Text>("Texture/LoadTest/wall"), nullptr) << "another type is a failure";
    EXPECT_NE(ResourcesLoad::Load("Text/LoadTest/notes", typeid(Text)), nullptr);
    EXPECT_EQ(ResourcesLoad::Load("Text/LoadTest/notes", typeid(Texture)), nullptr);
    // Asking for the base type accepts the asset, so the runtime type check is not limited to
    // exact matches.
    EXPECT_NE(ResourcesLoad::Load("Text/LoadTest/notes", typeid(zel::Asset)), nullptr);

    std::shared_ptr<zel::Asset> broken;
    // The builder's exception becomes a null result, and its message goes to the log.
    EXPECT_NO_THROW(broken = ResourcesLoad::Load("Texture/LoadTest/broken"));
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(log.contains("corrupt pixels"));
}

TEST_F(Loading, APrefabLoadsAsATemplateThatMakesFreshCopies) {
    auto box = ResourcesLoad::Load<PrefabAsset>("Prefab/LoadTest/Box");
    ASSERT_NE(box, nullptr);
    // Loading the prefab without a type gives the same template object; the new objects come from
    // Instantiate.
    EXPECT_EQ(ResourcesLoad::Load("Prefab/LoadTest/Box"), box);
    zel::GameObject* parent = zel::GameObject::create("parent");
    zel::GameObject* a = box->Instantiate(&parent->transform());
    zel::GameObject* b = box->Instantiate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent_object(), parent);
    EXPECT_EQ(ResourcesLoad::Load<Texture>("Prefab/LoadTest/Box"), nullptr);
}

enum class Loader { Manager, AudioClip, PrefabIndexOnly, Texture, TextureAsync };

// One entry point for five loaders, so the table below can put the same checks to all of them.
void Call(Loader which, const std::string& path, LoadOverCall cb, std::any data) {
    switch (which) {
        case Loader::Manager: LoadManager::LoadPrefab(path, std::move(cb), std::move(data)); break;
        case Loader::AudioClip: Engine::AudioClipLoader::LoadAudioClip(path, std::move(cb), std::move(data)); break;
        case Loader::PrefabIndexOnly: Engine::PrefabLoader::LoadPrefab(path, std::move(cb), std::move(data)); break;
        case Loader::Texture: Engine::PrefabLoader::LoadTexture(path, std::move(cb), std::move(data)); break;
        case Loader::TextureAsync: Engine::PrefabLoader::LoadTextureAsync(path, std::move(cb), std::move(data)); break;
    }
}

TEST_F(Loading, CallbackLoadersTakeTheIndexOrTheStoreAndCallBackAtMostOnce) {
    struct Case {
        const char* name;
        Loader loader;
        const char* path;
        bool listed;  // the installed index lists the path
        int calls;    // callbacks expected
        // Where the object should come from. None covers both a callback with null and no callback
        // at all; the calls count tells them apart.
        enum { None, Store, Index } result;
    };
    // Three rows need care. The unlisted prefab loader makes no callback although the store has
    // the path. The clip loader with an index uses a path the store lacks, so the index must have
    // answered. The async texture row lists the path but still expects the store.
    const std::vector<Case> cases = {
        {"manager, store", Loader::Manager, "Texture/LoadTest/wall", false, 1, Case::Store},
        {"manager, missing", Loader::Manager, "Texture/LoadTest/missing", false, 1, Case::None},
        {"manager, index", Loader::Manager, "Texture/LoadTest/wall", true, 1, Case::Index},
        {"clip loader, store", Loader::AudioClip, "Texture/LoadTest/wall", false, 1, Case::Store},
        {"clip loader, index", Loader::AudioClip, "Texture/LoadTest/missing", true, 1, Case::Index},
        {"prefab loader, unlisted", Loader::PrefabIndexOnly, "Texture/LoadTest/wall", false, 0, Case::None},
        {"prefab loader, index", Loader::PrefabIndexOnly, "Texture/LoadTest/wall", true, 1, Case::Index},
        {"texture, store", Loader::Texture, "Texture/LoadTest/wall", false, 1, Case::Store},
        {"texture, missing", Loader::Texture, "Texture/LoadTest/missing", false, 1, Case::None},
        {"texture async, store", Loader::TextureAsync, "Texture/LoadTest/wall", true, 1, Case::Store},
    };
    auto stored = ResourcesLoad::Load("Texture/LoadTest/wall");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<FakeIndex>();
        // Ownership passes to AssetIndex below, and the next round installs another index, so this
        // pointer is used only within the current round.
        FakeIndex* index = owned.get();
        // The index is asked for the path with this prefix, as in
        // Assets/AssetBundle/Texture/LoadTest/wall. Listing the bare path would not match.
        if (c.listed) index->listed.push_back(std::string("Assets/AssetBundle/") + c.path);
        Engine::AssetIndex::Install(std::move(owned));

        int calls = 0;
        std::shared_ptr<zel::Asset> got;
        std::any seen;
        // The counters are locals read right after the call, so each loader, including the async
        // one, must call back before it returns.
        Call(c.loader, c.path, [&](std::shared_ptr<zel::Asset> obj, const std::any& data) {
            ++calls;
            got = obj;
            seen = data;
        }, std::string("token"));

        EXPECT_EQ(calls, c.calls);
        // Without a callback the data is still empty, and the ASSERT would end the whole table
        // early.
        if (calls) {
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(std::any_cast<std::string>(seen), "token");
        }
        switch (c.result) {
            case Case::None: EXPECT_EQ(got, nullptr); break;
            case Case::Store: EXPECT_EQ(got, stored); break;
            case Case::Index: EXPECT_EQ(got, index->payload); break;
        }
        // The index may be consulted through Contains in any row, but a load is requested of it
        // once when it delivers and otherwise not at all.
        EXPECT_EQ(index->asked.size(), c.result == Case::Index ? 1u : 0u);
    }
}

TEST_F(Loading, LoadTextureLogsAMissingIdAndStillCallsBack) {
    zel::log::Capture log;
    bool called = false;
    Engine::PrefabLoader::LoadTexture("Texture/Ui/none", [&](std::shared_ptr<zel::Asset> obj, const std::any&) {
        called = true;
        EXPECT_EQ(obj, nullptr);
    });
    EXPECT_TRUE(called);
    // The adjacent literals join into one string, so the id must follow the message without a
    // separator.
    EXPECT_TRUE(log.contains("未找到此ID" "Texture/Ui/none"));
    EXPECT_EQ(log.count(zel::log::Level::Error), 1);
}

TEST_F(Loading, AFailingBuilderGivesNullEverywhere) {
    for (const char* path : {"Texture/LoadTest/broken", "Texture/LoadTest/empty"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ResourcesLoad::Load(path), nullptr);
        EXPECT_EQ(ResourcesLoad::Load<PrefabAsset>(path), nullptr) << "not a prefab template either";
        EXPECT_EQ(ResourcesLoad::Load(path, typeid(zel::Asset)), nullptr);
        // Opened after the plain loads, so the line looked for below comes from LoadTexture.
        zel::log::Capture log;
        int calls = 0;
        Engine::PrefabLoader::LoadTexture(path, [&](std::shared_ptr<zel::Asset> obj, const std::any&) {
            ++calls;
            EXPECT_EQ(obj, nullptr);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(log.contains(std::string("未找到此ID") + path));
    }
}

TEST_F(Loading, WithoutAnIndexNothingIsListed) {
    EXPECT_FALSE(Engine::AssetIndex::IsListed("Texture/LoadTest/wall"));
    // Request reports false and must not touch the callback, which would fail the test if it ran.
    EXPECT_FALSE(Engine::AssetIndex::Request("Texture/LoadTest/wall", [](std::shared_ptr<zel::Asset>) { FAIL(); }));
}

TEST_F(Loading, LoadManagerWithoutACallbackLoadsAndDiscards) {
    int builds = 0;
    zel::Resources::add_asset("Texture/LoadTest/counted", [&] {
        ++builds;
        return std::make_shared<Texture>();
    });
    EXPECT_NO_THROW(LoadManager::LoadPrefab("Texture/LoadTest/counted"));
    // The asset is built once even though no callback is there to receive it.
    EXPECT_EQ(builds, 1);
    EXPECT_NO_THROW(LoadManager::LoadPrefab("Texture/LoadTest/missing"));
    // The first builder refers to the local counter, while the store outlives this test. A builder
    // without captures is therefore registered under the same path before the counter goes away.
    zel::Resources::add_asset("Texture/LoadTest/counted", [] { return std::make_shared<Texture>(); });
}

}  // namespace
