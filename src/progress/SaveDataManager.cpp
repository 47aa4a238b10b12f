#include "progress/SaveDataManager.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"
#include "progress/LocalDataDefine.h"
#include "progress/LocalDataManager.h"

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

void SaveDataManager::Init() { m_Data = Data{}; }

std::string SaveDataManager::toSaveText(const Data& data) {
    // The ordered JSON type keeps members in insertion order; the plain one would sort them by
    // name.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["UserData"] = data.UserData.toJson();
    return j.dump();
}

namespace {
SaveDataManager::SaveWatch& saveWatch() {
    static SaveDataManager::SaveWatch watch;
    return watch;
}
}  // namespace

void SaveDataManager::SetSaveWatch(SaveWatch watch) { saveWatch() = std::move(watch); }

bool SaveDataManager::SaveDate() { return write(toSaveText(m_Data)); }

bool SaveDataManager::SaveChanges() {
    std::string text = toSaveText(m_Data);
    // What the storage holds goes to disk with any write of it, so that, not
    // the last text that reached disk, is what the live profile must match.
    if (!m_unsaved && LocalDataManager::Instance().getStringValue(LocalDataDefine::LOCAL_KEY_USER_SAVEDATA) == text)
        return true;
    return write(text);
}

bool SaveDataManager::write(const std::string& text) {
    if (saveWatch().before) saveWatch().before(text);
    const bool written = LocalDataManager::Instance().setStringValue(LocalDataDefine::LOCAL_KEY_USER_SAVEDATA, text);
    if (saveWatch().after) saveWatch().after(written);
    if (written) {
        if (m_lastingFailed) return true;  // still unsaved until the lasting copy catches up
        if (m_unsaved) zel::log::info("SaveData: progress saved again");
        m_unsaved = false;
        m_saveError.clear();
        return true;
    }
    failed(zel::prefs().last_error());
    return false;
}

void SaveDataManager::failed(const std::string& reason) {
    m_saveError = reason.empty() ? "the storage refused it" : reason;
    if (!m_unsaved) {
        ++m_saveFailureRuns;
        zel::log::error("Progress could not be saved: " + m_saveError +
                        "; it is kept in memory and tried again at the next save");
    }
    m_unsaved = true;
}

void SaveDataManager::lastingCopyFailed(const std::string& reason) {
    m_lastingFailed = true;
    failed(reason);
}

void SaveDataManager::lastingCopyCaughtUp() {
    if (!m_lastingFailed) return;
    m_lastingFailed = false;
    if (m_unsaved) zel::log::info("SaveData: progress saved again");
    m_unsaved = false;
    m_saveError.clear();
}

bool SaveDataManager::ReadData() {
    auto& store = LocalDataManager::Instance();
    const std::string text = store.getStringValue(LocalDataDefine::LOCAL_KEY_USER_SAVEDATA, "");
    // Nothing is kept aside here, and the live profile stays as it was.
    if (text.empty() || text == "{}") return false;

    // The last argument turns exceptions off, so bad text comes back as a discarded value that is
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        zel::log::error(std::string("SaveData: the stored profile is ") +
                        (doc.is_discarded() ? "not valid JSON" : "not a JSON object") +
                        "; starting with a fresh profile");
        keepAside(text);
        return false;
    }

    Data loaded;
    UserInfo::LoadReport report;
    bool took = true;
    if (auto it = doc.find("UserData"); it != doc.end()) {
        if (it->is_object()) {
            report = loaded.UserData.fromJson(*it);
        } else {
            report.damaged.push_back("UserData");
            took = false;
        }
    }
    if (!report.resized.empty())
        zel::log::warning("SaveData: fitted arrays of another length: " + joined(report.resized));
    if (!report.damaged.empty()) {
        zel::log::error("SaveData: unreadable members kept their defaults: " + joined(report.damaged));
        keepAside(text);
    }
    m_Data = loaded;
    return took;
}

// The fresh profile will be saved over "SaveData" at the next save point, so
// the text we could not take is copied where nothing overwrites it. The
// copies are for a person to look at, and bounded: each is cut at
// kKeptAsideBytes and at most kKeptAsideCopies are kept (a further casualty
// takes the last place), so damage never grows the store toward its cap.
void SaveDataManager::keepAside(const std::string& text) {
    auto& store = LocalDataManager::Instance();
    // Counted as the store writes it: a quote takes two bytes there, a
    // control character six.
    size_t cut = 0, written = 0;
    while (cut < text.size()) {
        const auto c = static_cast<unsigned char>(text[cut]);
        written += c == '"' || c == '\\' ? 2 : c < 0x20 ? 6 : 1;
        if (written > kKeptAsideBytes) break;
        ++cut;
    }
    // The store takes UTF-8 only: the cut falls between characters.
    if (cut < text.size())
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const std::string kept = text.substr(0, cut);
    const std::string base = LocalDataDefine::LOCAL_KEY_USER_SAVEDATA_CORRUPT;
    std::string key;
    for (int n = 0; n < kKeptAsideCopies; ++n) {
        key = n == 0 ? base : base + "." + std::to_string(n);
        if (!store.hasKey(key)) break;
        if (store.getStringValue(key) == kept) return;
    }
    const std::string what = kept.size() < text.size()
                                 ? "its first " + std::to_string(kept.size()) + " of " + std::to_string(text.size()) +
                                       " bytes are"
                                 : "the unreadable text is";
    if (store.setStringValue(key, kept))
        zel::log::warning("SaveData: " + what + " kept under \"" + key + "\"");
    else
        zel::log::error("SaveData: could not keep the unreadable text under \"" + key + "\"");
}
