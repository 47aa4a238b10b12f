// The catalogue: one row per entry, the English first, then German, Spanish
// and Simplified Chinese. The English rows are the game's own texts and are
// not to be reworded: saves, tests and the design read them as they stand,
// spacing included (the unlock conditions have no space round the number).
// Translations keep to the box the English fits: a label that is short in
// English is short in every column.
#include "engine/text/TextCatalogue.h"

namespace text::detail {
namespace {

// The position of a row is the number of its key, and the position of a word is the number of its
// Lang. MenuShop is key 3 and stands at index 3; Es is 2, so its words[2] is "Tienda". A new row
// therefore goes where its key stands in the enum, not at a convenient place. Give all four words:
// a shorter list still compiles and leaves null pointers, from which Stored would build a
// std::string. A hex escape runs on through any hex digits after it, so the next character must
// not be one, as the "n" in "mant\xC3\xA9n" is not.
constexpr Row kRows[] = {
    {T::GameTitle, {"Zelvrin", "Zelvrin", "Zelvrin", "Zelvrin"}},
    {T::MenuClickToStart, {"Click To Start", "Klicken zum Starten", "Haz clic para empezar", "点击开始"}},
    {T::MenuLevels, {"Levels", "Level", "Niveles", "关卡"}},
    {T::MenuShop, {"Shop", "Shop", "Tienda", "商店"}},
    {T::MenuSettings, {"Settings", "Optionen", "Ajustes", "设置"}},
    {T::LoadTip1,
     {"Drag, or hold \xE2\x86\x90 \xE2\x86\x92, to slip past the traps",
      "Ziehen oder \xE2\x86\x90 \xE2\x86\x92 halten, um Fallen auszuweichen",
      "Arrastra o mant\xC3\xA9n \xE2\x86\x90 \xE2\x86\x92 para esquivar las trampas",
      "拖动或按住 \xE2\x86\x90 \xE2\x86\x92 躲开陷阱"}},
    {T::LoadTip2,
     {"Gems from your runs buy new tubes in the shop", "Mit Edelsteinen kaufst du im Shop neue Röhren",
      "Con las gemas compras tubos nuevos en la tienda", "用跑酷赚来的宝石在商店购买新管道"}},
    {T::LoadTip3,
     {"Lost a run? A video lets you ride on from the crash", "Gescheitert? Ein Video lässt dich weiterrollen",
      "¿Has chocado? Un vídeo te deja seguir rodando", "失败了？看段视频就能从撞击处继续"}},
    {T::LoadTip4,
     {"Fifty levels wait in the level select", "Fünfzig Level warten auf dich", "Cincuenta niveles te esperan",
      "五十个关卡等你挑战"}},
    {T::LoadTip5,
     {"Spin the prize wheel after a run for more gems", "Dreh nach dem Lauf am Glücksrad für mehr Edelsteine",
      "Gira la ruleta tras la partida para ganar gemas", "跑完后转动奖励转盘赢取更多宝石"}},
    {T::QuitQuestion, {"Quit Zelvrin?", "Zelvrin beenden?", "¿Salir de Zelvrin?", "退出 Zelvrin？"}},

    {T::ShopTabBalls, {"BALLS", "KUGELN", "BOLAS", "小球"}},
    {T::ShopTabTubes, {"TUBES", "RÖHREN", "TUBOS", "管道"}},
    {T::ShopTabLevels, {"LEVELS", "LEVEL", "NIVELES", "关卡"}},
    {T::ShopTabTrials, {"TRIALS", "PROBEN", "PRUEBAS", "挑战"}},
    {T::ShopBack, {"BACK", "ZURÜCK", "VOLVER", "返回"}},
    {T::ShopOk, {"OK", "OK", "OK", "确定"}},
    {T::UnlockTitle, {"How to unlock", "So schaltest du frei", "Cómo desbloquear", "解锁方式"}},
    {T::UnlockGetScore, {"Get{0}Score", "Erziele {0} Punkte", "Consigue {0} puntos", "获得{0}分"}},
    {T::UnlockCompleteMissions, {"Complete{0}Mission", "Schaffe {0} Level", "Supera {0} niveles", "完成{0}个关卡"}},
    {T::UnlockWatchVideo, {"Watch a video", "Sieh dir ein Video an", "Mira un vídeo", "观看一段视频"}},
    {T::UnlockGetGems,
     {"Get {0}Gemstone", "Sammle {0} Edelsteine in einem Lauf", "Gana {0} gemas en una partida", "单局获得{0}颗宝石"}},
    {T::UnlockBreakBest, {"Get Max Score{0}", "Brich {0}-mal deinen Rekord", "Bate tu récord {0} veces", "刷新最高分{0}次"}},
    {T::UnlockDieOnScore,
     {"Get On{0}Score Die", "Scheitere bei genau {0} Punkten", "Choca con {0} puntos justos", "恰好在{0}分时撞毁"}},
    {T::UnlockScoreAfterSave,
     {"Get {0}Score After Save", "{0} Punkte nach Wiederbelebung", "{0} puntos tras revivir", "复活后获得{0}分"}},
    {T::UnlockSpendGems, {"Cost{0}Gemstone", "Gib {0} Edelsteine aus", "Gasta {0} gemas", "花费{0}颗宝石"}},
    {T::UnlockSpinWheel, {"Roll{0}Reward", "Dreh {0}-mal am Glücksrad", "Gira la ruleta {0} veces", "转动奖励转盘{0}次"}},
    {T::UnlockScoreNoGems,
     {"Win Have None{0}Score", "{0} Punkte ohne Edelstein", "{0} puntos sin coger gemas", "不拿宝石获得{0}分"}},
    {T::UnlockMissionsOneGame,
     {"Complete{0}Mission In One Game", "Schaffe {0} Level am Stück", "Supera {0} niveles seguidos",
      "一局内完成{0}个关卡"}},
    {T::UnlockPlayMissions, {"Play{0}Mission", "Spiele {0} Level", "Juega {0} niveles", "游玩{0}个关卡"}},
    {T::Progress, {"{0} / {1}", "{0} / {1}", "{0} / {1}", "{0} / {1}"}},

    {T::SettingsTitle, {"Settings", "Einstellungen", "Ajustes", "设置"}},
    {T::SettingsSound, {"Sound", "Ton", "Sonido", "声音"}},
    {T::SettingsVibration, {"Vibration", "Vibration", "Vibración", "振动"}},
    {T::SettingsPauseOnFocus,
     {"Pause when the window loses focus", "Pause bei Fokusverlust",
      "Pausar si la ventana pierde el foco", "窗口失去焦点时暂停"}},
    {T::SettingsHowToPlay, {"How to play", "Spielanleitung", "Cómo jugar", "玩法说明"}},
    {T::SettingsLanguage, {"Language", "Sprache", "Idioma", "语言"}},
    {T::LanguageName, {"English", "Deutsch", "Español", "简体中文"}},
    {T::HelpSteerTitle, {"Steer", "Lenken", "Dirigir", "操控"}},
    {T::HelpSteerBody,
     {"Hold and drag left or right to turn the ball round the tube.",
      "Halte gedrückt und zieh nach links oder rechts, um die Kugel durch die Röhre zu lenken.",
      "Mantén pulsado y arrastra a izquierda o derecha para girar la bola por el tubo.",
      "按住并左右拖动，让小球绕着管道转动。"}},
    {T::HelpTrapsTitle, {"Traps", "Fallen", "Trampas", "陷阱"}},
    {T::HelpTrapsBody,
     {"Slip past the traps: touching one ends the run.", "Weiche den Fallen aus: Eine Berührung beendet den Lauf.",
      "Esquiva las trampas: si tocas una, se acaba la partida.", "躲开陷阱：碰到一个，本局就结束了。"}},
    {T::HelpPickupsTitle, {"Points and gems", "Punkte und Edelsteine", "Puntos y gemas", "分数与宝石"}},
    {T::HelpPickupsBody,
     {"Every gate you pass is a point. Gems add to your balance: spend them on tubes in the shop.",
      "Jedes Tor bringt einen Punkt. Edelsteine sammelst du für neue Röhren im Shop.",
      "Cada puerta que pasas es un punto. Las gemas se suman a tu saldo: gástalas en tubos en la tienda.",
      "每穿过一道门得一分。宝石计入余额，可在商店购买管道。"}},
    {T::HelpRevivesTitle, {"Revives", "Wiederbelebung", "Revivir", "复活"}},
    {T::HelpRevivesBody,
     {"Crashed? Watch a video to ride on from where you fell, up to four times a run.",
      "Gescheitert? Sieh ein Video und roll dort weiter, bis zu viermal pro Lauf.",
      "¿Has chocado? Mira un vídeo y sigue desde donde caíste, hasta cuatro veces por partida.",
      "撞毁了？看段视频就能从原地继续，每局最多四次。"}},
    {T::HelpWheelTitle, {"The wheel", "Das Glücksrad", "La ruleta", "奖励转盘"}},
    {T::HelpWheelBody,
     {"Spin the prize wheel after a run to win more gems.", "Dreh nach einem Lauf am Glücksrad und gewinn Edelsteine.",
      "Gira la ruleta de premios tras una partida para ganar más gemas.", "每局结束后转动奖励转盘，赢取更多宝石。"}},

    {T::DialogOk, {"OK", "OK", "Vale", "确定"}},
    {T::DialogCancel, {"Cancel", "Abbrechen", "Cancelar", "取消"}},
    {T::DialogYes, {"Yes", "Ja", "Sí", "是"}},
    {T::DialogNo, {"No", "Nein", "No", "否"}},
    {T::DialogLoading, {"Loading", "Lädt", "Cargando", "加载中"}},

    {T::RunStartHint,
     {"Drag, or hold \xE2\x86\x90 \xE2\x86\x92", "Ziehen oder \xE2\x86\x90 \xE2\x86\x92 halten",
      "Arrastra o mant\xC3\xA9n \xE2\x86\x90 \xE2\x86\x92", "拖动或按住 \xE2\x86\x90 \xE2\x86\x92"}},
    {T::FailHighestScore, {"Highest Score:{0}", "Rekord: {0}", "Récord: {0}", "最高分：{0}"}},
    {T::FailLevel, {"Level", "Level", "Nivel", "关卡"}},
    {T::WheelGo, {"GO", "LOS", "YA", "转"}},
    {T::WheelDouble, {"x2", "x2", "x2", "x2"}},
    {T::PausedTitle, {"Paused", "Pause", "Pausa", "已暂停"}},
    {T::PauseResume, {"Resume", "Weiter", "Seguir", "继续"}},
    {T::PauseHome, {"Home", "Menü", "Inicio", "主页"}},

    {T::ToastCopied, {"Copied", "Kopiert", "Copiado", "已复制"}},
    {T::ToastCopyFailed, {"Could not copy", "Kopieren fehlgeschlagen", "No se pudo copiar", "复制失败"}},
    {T::NoticeSaveFailed,
     {"Progress could not be saved: {0}", "Fortschritt nicht gespeichert: {0}", "No se pudo guardar el progreso: {0}",
      "进度未能保存：{0}"}},
    {T::AdTestBanner,
     {"TEST AD  \xC2\xB7  not a real advert", "TESTANZEIGE  \xC2\xB7  keine echte Werbung",
      "ANUNCIO DE PRUEBA  \xC2\xB7  no es publicidad real", "测试广告  \xC2\xB7  并非真实广告"}},
    {T::AdBadge, {"Ad", "Anz.", "Pub.", "广告"}},

    {T::MenuRecords, {"Records", "Rekorde", "Récords", "记录"}},
    {T::FailNewBest, {"New best!", "Neuer Rekord!", "¡Récord!", "新纪录！"}},
    {T::SettingsMusic, {"Music", "Musik", "Música", "音乐"}},
    {T::SettingsEffects, {"Effects", "Effekte", "Efectos", "音效"}},
    {T::SettingsSteering, {"Steering", "Lenkung", "Dirección", "操控灵敏度"}},
    {T::SettingsTextSize, {"Text size", "Textgröße", "Tamaño texto", "文字大小"}},
    {T::SettingsReducedMotion, {"Reduced motion", "Weniger Bewegung", "Menos movimiento", "减少动态效果"}},
    {T::SettingsPalette, {"Colour-blind traps", "Fallen für Farbenblinde", "Trampas para daltónicos", "色盲友好陷阱"}},
    {T::SettingsGhost, {"Ghost of your best run", "Geist deines besten Laufs", "Fantasma de tu mejor partida",
                        "最佳跑局的幽灵"}},
    {T::SettingsKeys, {"Keys", "Tasten", "Teclas", "按键"}},
    {T::KeysPadButton, {"Pad {0}", "Controller {0}", "Mando {0}", "手柄 {0}"}},
    {T::ToastNotEnoughGems, {"Not enough gems", "Zu wenig Edelsteine", "No tienes gemas suficientes", "宝石不足"}},
    {T::ToastVideoSkipped,
     {"Video skipped: no reward", "Video übersprungen: keine Belohnung", "Vídeo saltado: sin premio", "已跳过视频：无奖励"}},
};

// T::Count closes the enum, so its value is the number of keys before it. A key added without a
// row, or a row without a key, makes the two counts differ and stops the build. Without this, a
// short table would let RowOf read past its end, since Stored walks all numbers below kTextCount.
// It stands before the order check because that one indexes kRows up to the same bound.
static_assert(std::size(kRows) == kTextCount, "every key has one row");

// The count alone does not notice rows that changed places, which would put one entry's words
// under another's key. With MenuShop and MenuSettings swapped, i = 3 would meet key 4 and the
// answer would be false. A key listed twice in place of another also keeps the count right but
// fails here, because one of its two rows stands at a position that is not its number.
constexpr bool RowsInKeyOrder() {
    // The bound is the number of keys, not the size of the table, so the loop relies on the two
    // being equal. T is a scoped enum and does not convert by itself, hence the cast before
    // comparing with i.
    for (int i = 0; i < kTextCount; ++i)
        if (static_cast<int>(kRows[i].key) != i) return false;
    // Getting here means that position i holds key i for each i below kTextCount, which is what
    // lets RowOf index the table instead of searching it.
    return true;
}
// Evaluated by the compiler, so a misplaced row costs nothing at run time and cannot reach a
// running game. That needs both RowsInKeyOrder and kRows to stay constexpr; a table filled at run
// time could not be checked this way.
static_assert(RowsInKeyOrder(), "rows are in the order of the keys");

}  // namespace

// Uses the key's number directly as the index, relying on the order asserted above. There is no
// range check: the key must be below T::Count, which itself would point one past the last
// position. Stored keeps to this by looping only over numbers below kTextCount and testing a
// caller's key before it reads its own table. The reference stays valid for the whole run, because
// kRows has static storage. This function is the way in for other files, as kRows is local to this
// one.
const Row& RowOf(T key) { return kRows[static_cast<int>(key)]; }

}  // namespace text::detail
