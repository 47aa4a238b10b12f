#pragma once
// <coroutine>, or the C++ library's older <experimental/coroutine> where
// that is all it has (the WebAssembly toolchain's), with its names brought
// into std, so the routines are written once against std::.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
