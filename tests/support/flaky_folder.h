#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs.h"
#include "support/temp_dir.h"

// The process store on a folder that can be taken away and given back:
// while it is gone every write fails with "Not a directory", as on a medium
// that went away. The in-memory store is put back at the end.
class FlakyFolder {
public:
    FlakyFolder() { zel::install_prefs(zel::Prefs(dir_.path())); }
    ~FlakyFolder() {
        restore();
        zel::install_prefs(zel::Prefs{});
    }
    void breakIt() {
        std::filesystem::remove_all(dir_.path());
        std::ofstream(dir_.path()) << "not a folder";
    }
    void restore() {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir_.path(), ec)) std::filesystem::remove(dir_.path(), ec);
        std::filesystem::create_directories(dir_.path(), ec);
    }
    std::string savedText() const { return zel::Prefs(dir_.path()).get_string("SaveData", "<none>"); }

private:
    TempDir dir_;
};
