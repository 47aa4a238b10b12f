// The templates of the shop's and the level select's grid items, and the
// registration of everything the two pages load by path.
#include <map>
#include <string>
#include <vector>

#include "content/menu/MenuPages.h"
#include "content/menu/ShopArt.h"
#include "content/menu/ShopKit.h"
#include "content/menu/ShopNames.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/procedural/Icons.h"
#include "platform/resources.h"
#include "platform/scene/layers.h"
#include "platform/scene/texture.h"
#include "platform/ui/sprite.h"
#include "screens/levels/MissonItemView.h"
#include "screens/shop/ShopItemView.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/OnButtonPressed.h"

namespace shop_kit {
namespace {

using namespace panel_kit;
namespace names = shop_names;
using zel::Color;

zel::Image* part(const char* name, zel::Transform* parent, zel::Vec2 pos, zel::Vec2 size, const char* sprite) {
    zel::Image* image = Picture(name, parent, pos, size, "");
    if (sprite) image->set_sprite(shop_art::Load(sprite));
    image->raycast_target = false;
    return image;
}

// A frame with the skin's picture, the random choice's picture in its place
// for item 0, the lock over it, the selection mark at its corner and the
// price tag across its foot. The shop wires the button and the numbers.
zel::GameObject* buildShopItem(zel::Transform* parent) {
    zel::GameObject* root = Element("Item", parent, {0, 0}, {kShopCell, kShopCell});
    AddImage(root, "")->set_sprite(shop_art::Load(shop_art::kItemFrame));
    root->add_component<zel::Button>();
    root->add_component<OnButtonPressed>();
    auto* view = root->add_component<ShopItemView>();
    zel::Transform* t = &root->transform();

    view->m_ballView = part(names::kItemPicture, t, {0, 4}, {96, 96}, nullptr);
    zel::Image* random = part(names::kItemRandom, t, {0, 4}, {96, 96}, shop_art::kRandom);
    random->game_object()->set_active(false);
    view->m_randomBg = random->game_object();

    zel::Image* lock = part(names::kItemLock, t, {0, 0}, {kShopCell, kShopCell}, shop_art::kLock);
    lock->type = zel::ImageType::Filled;
    lock->fill_method = zel::FillMethod::Vertical;
    lock->fill_origin = zel::fill_origin::kTop;
    lock->set_fill_amount(0);
    view->m_jinduView = lock;

    zel::Image* check = part(names::kItemCheck, t, {kShopCell / 2 - 16, kShopCell / 2 - 16}, {44, 44},
                             shop_art::kCheck);
    check->game_object()->set_active(false);
    view->m_checkLogo = check->game_object();

    zel::Image* price = part(names::kItemPrice, t, {0, -kShopCell / 2 + 16}, {104, 36}, shop_art::kPriceTag);
    Label("Text", &price->transform(), {16, 0}, {70, 30}, "500", {.size = 24, .color = kGold, .bold = true});
    price->game_object()->set_active(false);
    view->m_costBg = price->game_object();

    SetUiLayer(root);
    return root;
}

// A numbered frame with the won mark at its corner; a tap starts the level.
zel::GameObject* buildLevelItem(zel::Transform* parent) {
    zel::GameObject* root = Element("Item", parent, {0, 0}, {kLevelCell, kLevelCell});
    AddImage(root, "")->set_sprite(shop_art::Load(shop_art::kLevelFrame));
    auto* button = root->add_component<zel::Button>();
    root->add_component<OnButtonPressed>();
    auto* view = root->add_component<MissonItemView>();
    zel::Transform* t = &root->transform();
    view->m_txt = Label(names::kLevelNumber, t, {0, 2}, {100, 60}, "1", {.size = 46, .bold = true});
    zel::Image* won = part(names::kLevelWon, t, {kLevelCell / 2 - 14, kLevelCell / 2 - 14}, {46, 46},
                           shop_art::kWonMark);
    won->game_object()->set_active(false);
    view->m_selectSp = won;
    button->on_click.add_listener([view] { view->ClickStart(); }, view);
    SetUiLayer(root);
    return root;
}

// The pictures painted ahead, by path; held only while a scene that can
// open the shop is up (the loading screen, the menu).
std::map<std::string, std::shared_ptr<zel::Sprite>>& warmed() {
    static std::map<std::string, std::shared_ptr<zel::Sprite>> sprites;
    return sprites;
}

class ShopPictureWarmup : public zel::Component {
public:
    void start() override {
        // Nothing is drawn headless: the pictures wait for their first use.
        if (!zel::Texture::drawn_here()) {
            set_enabled(false);
            return;
        }
        RegisterShopContent();
        for (int n = 1; n <= ShopView::kBallCountA; ++n) paths_.push_back(icons::kShopBallPrefix + std::to_string(n));
        for (int n = 1; n <= icons::kGroupBCount; ++n)
            paths_.push_back(icons::kShopBallPrefix + std::to_string(icons::kGroupBOffset + n));
        for (int n = 1; n <= ShopView::kTubeCount; ++n) paths_.push_back(icons::kShopTubePrefix + std::to_string(n));
        for (const char* p : shop_art::kAllPictures) paths_.push_back(p);
    }
    void update() override {
        // One picture a frame; those still held from the scene before are
        // skipped, so a warm menu costs nothing here.
        while (next_ < paths_.size()) {
            const std::string& path = paths_[next_++];
            if (warmed().count(path)) continue;
            // Loading alone paints nothing; asking for the pixels does. Kept
            // here, or the scene switch would drop them before the shop opens.
            if (auto sprite = zel::Resources::load<zel::Sprite>(path); sprite && sprite->texture()) {
                sprite->texture()->pixels();
                warmed().emplace(path, std::move(sprite));
            }
            return;
        }
        set_enabled(false);
    }

private:
    std::vector<std::string> paths_;
    size_t next_ = 0;
};

}  // namespace

void AddShopPictureWarmup(zel::GameObject* host) {
    if (host) host->add_component<ShopPictureWarmup>();
}

void ReleaseShopPictures() { warmed().clear(); }

size_t ShopPicturesHeld() { return warmed().size(); }

void SetUiLayer(zel::GameObject* obj) {
    static const int ui = zel::layer_from_name("UI");
    obj->set_layer(ui);
    for (size_t i = 0; i < obj->transform().child_count(); ++i) SetUiLayer(obj->transform().child(i)->game_object());
}

void RegisterShopContent() {
    if (zel::Resources::has(names::kLevelItemPrefab)) return;
    panel_art::Register();
    shop_art::Register();
    zel::Resources::add_prefab(names::kShopItemPrefab, buildShopItem);
    zel::Resources::add_prefab(names::kLevelItemPrefab, buildLevelItem);  // last: checked above
}

}  // namespace shop_kit
