// Draws the web app's icons (192 and 512 pixels) with the window's own
// icon code; the browser build runs it under Node.js:
//   node zelvrin_icons.js DIR   writes DIR/icon-192.png and DIR/icon-512.png
#include <iostream>
#include <string>

#include "app/window/icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "zelvrin_icons: give the folder to write the icons to\n";
        return 2;
    }
    for (int size : {192, 512}) {
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!app::window::write_icon(file, size)) {
            std::cerr << "zelvrin_icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
