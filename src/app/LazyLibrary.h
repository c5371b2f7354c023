#pragma once
// What the window program's libraries loaded on first use (LazyCurl.cpp, LazySsh.cpp) share:
// opening the first of a library's names that loads, and finding its functions.
#include <dlfcn.h>
#include <span>

namespace velmora::lazy {

// The first of `names` that loads, or nullptr when none does.
inline void* openFirst(std::span<const char* const> names) {
    for (const char* name : names)
        if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return library;
    return nullptr;
}

// Sets `function` to the library's `name`; false when the library has none.
template <typename F> bool find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace velmora::lazy
