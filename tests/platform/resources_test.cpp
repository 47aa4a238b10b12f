/*
 * Checks a registry that maps paths to builders: a prefab path runs its builder at each
 * instantiate, an asset path builds once and then hands out the same object. The calls are static
 * on Resources, not on the World, so the tests register under paths of their own. Looking up an
 * unknown path, or one holding another type, gives null.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/world.h"

using namespace zel;

namespace {
struct Blob : Asset {
    int builds = 0;
};
}  // namespace

TEST(Resources, PrefabsAreFreshAndAssetsShared) {
    World w;
    int built = 0;
    Resources::add_prefab("Prefab/Test/Box", [](Transform* parent) {
        auto* go = GameObject::create("Box", parent);
        GameObject::create("Lid", &go->transform());
        return go;
    });
    Resources::add_asset("Mesh/Test/Blob", [&] {
        ++built;
        return std::make_shared<Blob>();
    });

    auto* a = Resources::instantiate("Prefab/Test/Box");
    auto* b = Resources::instantiate("Prefab/Test/Box");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->transform().find("Lid"), nullptr);

    auto m1 = Resources::load<Blob>("Mesh/Test/Blob");
    auto m2 = Resources::load<Blob>("Mesh/Test/Blob");
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(built, 1);
    // The builder sets no name; the expected one is the last part of the path.
    EXPECT_EQ(m1->name, "Blob");
}

TEST(Resources, UnknownPathsAndWrongTypesGiveNull) {
    World w;
    EXPECT_EQ(Resources::instantiate("Prefab/Nope"), nullptr);
    EXPECT_EQ(Resources::load<Blob>("Nope"), nullptr);
    // This path is known, so the null comes from the type: the object is a plain Asset, not a
    // Blob.
    Resources::add_asset("Other/Thing", [] { return std::make_shared<Asset>(); });
    EXPECT_EQ(Resources::load<Blob>("Other/Thing"), nullptr);
}

// What a test registers in place of the game's is taken back: the builder it
// replaced returns, one it added goes, and an asset built before stays the
// same object unless its builder changed.
TEST(Resources, RestoringPutsBackTheBuildersFound) {
    Resources::add_asset("Mesh/Keep/Same", [] { return std::make_shared<Asset>(); });
    Resources::add_asset("Mesh/Keep/Replaced", [] {
        auto a = std::make_shared<Asset>();
        a->name = "game's";
        return a;
    });
    // Built before the snapshot, so the last check can compare the pointer itself.
    const auto same = Resources::load_asset("Mesh/Keep/Same");
    Resources::Registrations found = Resources::registrations();

    Resources::add_asset("Mesh/Keep/Replaced", [] {
        auto a = std::make_shared<Asset>();
        a->name = "stand-in";
        return a;
    });
    Resources::add_prefab("Prefab/Keep/Added", [](Transform*) { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(Resources::load_asset("Mesh/Keep/Replaced")->name, "stand-in");

    Resources::restore(std::move(found));
    EXPECT_EQ(Resources::load_asset("Mesh/Keep/Replaced")->name, "game's");
    EXPECT_FALSE(Resources::has("Prefab/Keep/Added"));
    EXPECT_EQ(Resources::load_asset("Mesh/Keep/Same"), same);
}
