#include "platform/render/gl_driver_pin.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVRIN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELVRIN_ASAN 1
#endif

#if ZELVRIN_ASAN
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

namespace zel::render {

#if ZELVRIN_ASAN
namespace {

int pin(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    const bool driver = name.find("_dri.so") != std::string_view::npos ||
                        name.find("libGLX_mesa") != std::string_view::npos ||
                        name.find("libgallium") != std::string_view::npos;
    // A second reference that is never dropped, with NODELETE: the driver's
    // own dlclose then leaves it mapped.
    if (driver) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void keep_gl_driver_loaded() { dl_iterate_phdr(pin, nullptr); }
#else
void keep_gl_driver_loaded() {}
#endif

}  // namespace zel::render
