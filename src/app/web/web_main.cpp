// The browser's program: the same game as the window's, with the local ad
// stand-ins drawn as there.
#include "app/web/web_host.h"

int main() {
    app::Options options;
    options.ads = app::AdsMode::Local;
    options.data_dir = app::web::options_data_dir();
    options.system_locales = app::web::browser_languages();
    app::web::run_web(options);
    // The page keeps the program alive; its frames come from the browser.
    return 0;
}
