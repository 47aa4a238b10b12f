// Links the libraries the game opens when a window first needs them
// (window_libraries.cpp) the usual way and does nothing else: the Debian
// package's dependencies are read from its dynamic section, beside the
// game's own.
int main() { return 0; }
