#pragma once
// The game's door to the key-value storage (zel::prefs()): string, integer,
// float and boolean values by key.
#include <cstdint>
#include <string>

#include "engine/base/Singleton.h"

class LocalDataManager : public Util::Singleton<LocalDataManager> {
public:
    void Init() override {}

    [[nodiscard]] std::string getStringValue(const std::string& key, const std::string& defaultVal = "") const;
    [[nodiscard]] int32_t getIntValue(const std::string& key, int32_t defaultVal = 0) const;
    [[nodiscard]] float getFloatValue(const std::string& key, float defaultVal = 0.0f) const;
    // An absent key reads as defaultVal; a stored integer reads true only when it is 1.
    [[nodiscard]] bool getBoolValue(const std::string& key, bool defaultVal = false) const;

    // Each answers false when the value could not reach disk (the storage
    // logs why and still holds the value for this session).
    bool setStringValue(const std::string& key, const std::string& val);
    bool setIntValue(const std::string& key, int32_t val);
    bool setFloatgValue(const std::string& key, float val);
    bool setBoolValue(const std::string& key, bool val);

    [[nodiscard]] bool hasKey(const std::string& key) const;
};
