#pragma once
// The profile in a data folder's prefs.json, as the game stores it: one JSON
// text {"UserData":{...}} under "SaveData" in the "string" section.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

// The stored profile's members; null while nothing readable is stored.
inline nlohmann::json stored_profile(const std::filesystem::path& data) {
    std::ifstream in(data / "prefs.json");
    if (!in) return nullptr;
    const auto prefs = nlohmann::json::parse(in, nullptr, false);
    if (prefs.is_discarded() || !prefs.contains("string") || !prefs["string"].contains("SaveData")) return nullptr;
    const auto saved = nlohmann::json::parse(prefs["string"]["SaveData"].get<std::string>(), nullptr, false);
    return saved.is_object() && saved.contains("UserData") ? saved["UserData"] : nlohmann::json();
}

// A data folder whose store holds a profile with these members (the rest
// as on a first launch).
inline void seed_profile(const std::filesystem::path& data, const nlohmann::json& user) {
    std::filesystem::create_directories(data);
    const nlohmann::json saved = {{"UserData", user}};
    std::ofstream(data / "prefs.json") << nlohmann::json{{"string", {{"SaveData", saved.dump()}}}}.dump();
}
