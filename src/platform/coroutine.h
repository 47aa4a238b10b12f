#pragma once
// <coroutine>, or the C++ library's older <experimental/coroutine> where
// that is all it has (the WebAssembly toolchain's), with its names brought
// into std, so the routines are written once against std::.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// The compiler that pairs with that library warns on every co_await that its
// experimental names are going away; they are all this library has, and the
// names below keep the code ready for the day it has <coroutine>.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
