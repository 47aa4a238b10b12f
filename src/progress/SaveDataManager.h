#pragma once
// The save store: holds the live profile and moves it to and from the
// key-value storage as one compact JSON text under "SaveData".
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

    // Loads the stored profile into the live one (in place, so references
    // from getUserInfo() stay valid). False when nothing usable was stored:
    // no text, "", "{}", a text that is not a JSON object, or a "UserData"
    // that is not an object; such a text is logged and kept under
    // "SaveData.corrupt" and the fresh profile is used. Arrays of another
    // length are fitted to ours; members with values the record cannot hold
    // keep their defaults, and the original text is kept aside the same way.
    bool ReadData();

    // Writes the whole profile under "SaveData"; false when the storage could
    // not put it on disk (it logs why).
    bool SaveDate();

    // The live profile. Callers keep this reference for the rest of the process.
    UserInfo& getUserInfo() { return m_Data.UserData; }

    // The saved text of a record, exactly as SaveDate writes it.
    [[nodiscard]] static std::string toSaveText(const Data& data);

private:
    void keepAside(const std::string& text);
};
