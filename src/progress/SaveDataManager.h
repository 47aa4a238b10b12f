#pragma once
// The save store: holds the live profile and moves it to and from the
// key-value storage as one compact JSON text under "SaveData".
#include <cstddef>
#include <functional>
#include <string>

#include "progress/UserInfo.h"
#include "engine/base/Singleton.h"

class SaveDataManager : public Util::Singleton<SaveDataManager> {
public:
    // The record that is written: {"UserData":{...profile...}}.
    struct Data {
        UserInfo UserData;
    };

    Data m_Data;

    // A fresh profile with the defaults.
    void Init() override;

    // What of an unreadable text is kept aside (see keepAside), in bytes of
    // the store's file: a profile the game writes is about 1 KB.
    static constexpr std::size_t kKeptAsideBytes = 32 * 1024;
    static constexpr int kKeptAsideCopies = 8;

    // Loads the stored profile into the live one (in place, so references
    // from getUserInfo() stay valid). False when nothing usable was stored:
    // no text, "", "{}", a text that is not a JSON object, or a "UserData"
    // that is not an object; such a text is logged and kept under
    // "SaveData.corrupt" (".1" to ".7" after it; the first kKeptAsideBytes
    // of a longer one) and the fresh profile is used. Arrays of another
    // length are fitted to ours; members with values the record cannot hold
    // keep their defaults, and the original text is kept aside the same way.
    bool ReadData();

    // Writes the whole profile under "SaveData"; false when the storage could
    // not put it on disk. The profile stays live in memory either way, so
    // the next save simply tries the whole of it again. The first failure
    // after a working save logs "Progress could not be saved: <reason>"; the
    // first success after failures logs that progress is safe again.
    bool SaveDate();

    // SaveDate when the storage does not already hold the live profile, or
    // holds it in memory only (the last write failed); true, writing
    // nothing, when disk has it already. The Profile door's writes.
    bool SaveChanges();

    // True from a failed save until the next save that reaches disk: the
    // progress of this session is in memory only.
    [[nodiscard]] bool unsaved() const { return m_unsaved; }
    // The storage's reason for the last failure, in a few words.
    [[nodiscard]] const std::string& saveError() const { return m_saveError; }
    // How many runs of failed saves this session has had (a run ends at a
    // save that works), so the player is told once per run, not per save.
    [[nodiscard]] int saveFailureRuns() const { return m_saveFailureRuns; }

    // Where the written file reaches lasting storage only later (the
    // browser's IndexedDB behind the page's files), the host reports how
    // that went. A refused copy counts as a failed save: the notice shows,
    // and a later write that works in memory does not clear it; only
    // lastingCopyCaughtUp(), once every write so far is kept, does.
    void lastingCopyFailed(const std::string& reason);
    void lastingCopyCaughtUp();

    // The live profile. Callers keep this reference for the rest of the process.
    UserInfo& getUserInfo() { return m_Data.UserData; }

    // Sees every write of the profile: the text just before it goes to the
    // storage, then whether it reached disk. For tools that must know what
    // may be on disk at any moment (the kill test); unset in the game.
    struct SaveWatch {
        std::function<void(const std::string& text)> before;
        std::function<void(bool written)> after;
    };
    static void SetSaveWatch(SaveWatch watch);

    // The saved text of a record, exactly as SaveDate writes it.
    [[nodiscard]] static std::string toSaveText(const Data& data);

private:
    bool write(const std::string& text);
    void keepAside(const std::string& text);

    void failed(const std::string& reason);

    bool m_unsaved = false;
    bool m_lastingFailed = false;
    std::string m_saveError;
    int m_saveFailureRuns = 0;
};
