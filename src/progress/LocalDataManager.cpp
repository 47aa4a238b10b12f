/*
 * Passes typed reads and writes straight to the platform's preference storage and keeps no copy of
 * its own.
 */
#include "progress/LocalDataManager.h"

#include "platform/prefs.h"

std::string LocalDataManager::getStringValue(const std::string& key, const std::string& defaultVal) const {
    return zel::prefs().get_string(key, defaultVal);
}

int32_t LocalDataManager::getIntValue(const std::string& key, int32_t defaultVal) const {
    return zel::prefs().get_int(key, defaultVal);
}

float LocalDataManager::getFloatValue(const std::string& key, float defaultVal) const {
    return zel::prefs().get_float(key, defaultVal);
}

// Booleans are kept as the integers 1 and 0, so this must stay in step with setBoolValue. With a
// default of true an absent key reads as 1 and gives true, while a stored 2 gives false whatever
// the default.
bool LocalDataManager::getBoolValue(const std::string& key, bool defaultVal) const {
    return getIntValue(key, defaultVal ? 1 : 0) == 1;
}

bool LocalDataManager::setStringValue(const std::string& key, const std::string& val) {
    return zel::prefs().set_string(key, val);
}

bool LocalDataManager::setIntValue(const std::string& key, int32_t val) { return zel::prefs().set_int(key, val); }

bool LocalDataManager::setFloatgValue(const std::string& key, float val) {
    return zel::prefs().set_float(key, val);
}

bool LocalDataManager::setBoolValue(const std::string& key, bool val) { return setIntValue(key, val ? 1 : 0); }

bool LocalDataManager::hasKey(const std::string& key) const { return zel::prefs().has_key(key); }
