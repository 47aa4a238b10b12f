#pragma once
// Every profile test starts from no singletons and an empty in-memory store.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "progress/SaveDataManager.h"
#include "engine/base/Singleton.h"
#include "support/fresh_process.h"

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }

    static void fresh() { fresh_process(); }
    static UserInfo& user() { return SaveDataManager::Instance().getUserInfo(); }
    static std::string stored() { return zel::prefs().get_string("SaveData", "<none>"); }
};
