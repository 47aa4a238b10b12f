#pragma once
// Keys of the key-value storage that the game uses.

class LocalDataDefine {
public:
    static constexpr const char* LOCAL_KEY_USER_SAVEDATA = "SaveData";
    // Where a stored profile that could not be read whole is kept, so a bad
    // text is never lost when the fresh profile is saved over it. Later
    // casualties take the same key followed by ".1", ".2", ...
    static constexpr const char* LOCAL_KEY_USER_SAVEDATA_CORRUPT = "SaveData.corrupt";

    LocalDataDefine() = delete;
};
