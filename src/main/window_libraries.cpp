// The window's libraries, opened on first use.
//
// Linked the usual way, SDL2 and what it needs (about sixty libraries) are
// mapped and relocated before main() on every start, which is most of the
// start of a headless run that plays in a tenth of a second. So the
// program defines each function it calls in them (window_libraries.def) as
// a jump through a slot of its own. A slot first points to a short path that
// opens the function's library, looks the function up, puts it in the slot
// and jumps on; from then on a call costs one indirect jump. The linker
// finds every call satisfied here and, with --as-needed, records none of
// the libraries; scripts/package-deb still names their packages.
//
// The jumps pass every argument register through untouched, so one stub
// serves any signature, varargs included. x86-64 only (CMake leaves this
// out elsewhere, and the libraries are then linked as usual).
#include "window_libraries.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

enum Library { Sdl, X11, Fontconfig, kLibraries };
constexpr const char* kSonames[kLibraries] = {"libSDL2-2.0.so.0", "libX11.so.6", "libfontconfig.so.1"};

std::atomic<void*> g_handles[kLibraries];
char g_why[512];

// dlopen is safe from any thread; two threads opening the same library at
// once get the same handle.
void* open_library(Library lib, const char** why) {
    if (void* h = g_handles[lib].load(std::memory_order_acquire)) return h;
    void* h = dlopen(kSonames[lib], RTLD_NOW | RTLD_GLOBAL);
    if (!h) {
        const char* e = dlerror();
        std::snprintf(g_why, sizeof g_why, "%s", e ? e : kSonames[lib]);
        *why = g_why;
        return nullptr;
    }
    g_handles[lib].store(h, std::memory_order_release);
    return h;
}

}  // namespace

// Layout known to the stubs below: the slot comes first.
struct ZelLazyEntry {
    void (*fn)();
    const char* name;
    Library library;
};

extern "C" {

#define ZEL_LAZY(lib, name) void zel_lazy_slow_##name();
#include "window_libraries.def"
#undef ZEL_LAZY

#define ZEL_LAZY(lib, name) \
    __attribute__((visibility("hidden"), used)) ZelLazyEntry zel_lazy_##name = {&zel_lazy_slow_##name, #name, lib};
#include "window_libraries.def"
#undef ZEL_LAZY

// Called by the short path with the function's entry; returns the function.
__attribute__((visibility("hidden"), used)) void (*zel_lazy_resolve(ZelLazyEntry* e))() {
    const char* why = nullptr;
    void* sym = nullptr;
    if (void* h = open_library(e->library, &why)) {
        // The library's own definition, not this program's stub of the same name.
        sym = dlsym(h, e->name);
        if (!sym) {
            const char* d = dlerror();
            why = d ? d : "not found";
        }
    }
    if (!sym) {
        // Nothing sensible can follow a call that has no function behind it.
        std::fprintf(stderr, "zelvrin: cannot call %s from %s: %s\n", e->name, kSonames[e->library], why);
        std::_Exit(127);
    }
    auto fn = reinterpret_cast<void (*)()>(sym);
    __atomic_store_n(&e->fn, fn, __ATOMIC_RELEASE);
    return fn;
}

}  // extern "C"

// Each function: a jump through its slot. Each short path: the entry's
// address in r11 (free at a call), then the common path, which keeps the
// argument registers (rdi, rsi, rdx, rcx, r8, r9, al for varargs, xmm0-7)
// around the lookup. At a stub, rsp is 8 past a multiple of 16; seven
// pushes and 128 bytes bring it back to one for the call.
#define ZEL_LAZY(lib, name)                                              \
    ".globl " #name "\n\t.hidden " #name "\n\t.type " #name ", @function\n" #name \
    ":\n\tendbr64\n\tjmp *zel_lazy_" #name "(%rip)\n\t.size " #name ", .-" #name "\n" \
    "\t.globl zel_lazy_slow_" #name "\n\t.hidden zel_lazy_slow_" #name "\n\t.type zel_lazy_slow_" #name \
    ", @function\nzel_lazy_slow_" #name ":\n\tendbr64\n\tleaq zel_lazy_" #name                          \
    "(%rip), %r11\n\tjmp zel_lazy_common\n"
asm(".text\n"
    "\t.p2align 4\n"
    "\t.type zel_lazy_common, @function\n"
    "zel_lazy_common:\n"
    "\tpushq %rdi\n\tpushq %rsi\n\tpushq %rdx\n\tpushq %rcx\n\tpushq %r8\n\tpushq %r9\n\tpushq %rax\n"
    "\tsubq $128, %rsp\n"
    "\tmovdqu %xmm0, 0(%rsp)\n\tmovdqu %xmm1, 16(%rsp)\n\tmovdqu %xmm2, 32(%rsp)\n\tmovdqu %xmm3, 48(%rsp)\n"
    "\tmovdqu %xmm4, 64(%rsp)\n\tmovdqu %xmm5, 80(%rsp)\n\tmovdqu %xmm6, 96(%rsp)\n\tmovdqu %xmm7, 112(%rsp)\n"
    "\tmovq %r11, %rdi\n"
    "\tcall zel_lazy_resolve\n"
    "\tmovq %rax, %r11\n"
    "\tmovdqu 0(%rsp), %xmm0\n\tmovdqu 16(%rsp), %xmm1\n\tmovdqu 32(%rsp), %xmm2\n\tmovdqu 48(%rsp), %xmm3\n"
    "\tmovdqu 64(%rsp), %xmm4\n\tmovdqu 80(%rsp), %xmm5\n\tmovdqu 96(%rsp), %xmm6\n\tmovdqu 112(%rsp), %xmm7\n"
    "\taddq $128, %rsp\n"
    "\tpopq %rax\n\tpopq %r9\n\tpopq %r8\n\tpopq %rcx\n\tpopq %rdx\n\tpopq %rsi\n\tpopq %rdi\n"
    "\tjmp *%r11\n"
    "\t.size zel_lazy_common, .-zel_lazy_common\n"
#include "window_libraries.def"
    "\t.text\n");
#undef ZEL_LAZY

namespace zelvrin_main {

const char* load_window_libraries() {
    const char* why = nullptr;
    if (!open_library(Sdl, &why)) return why;
#if ZELVRIN_LAZY_X11
    if (!open_library(X11, &why)) return why;
#endif
#if ZELVRIN_LAZY_FONTCONFIG
    if (!open_library(Fontconfig, &why)) return why;
#endif
    return nullptr;
}

}  // namespace zelvrin_main
