// TARVELO_LEAK_CHECK is defined in a build with AddressSanitizer (and with it
// LeakSanitizer): only such a build links the sanitizers' interface
// (<sanitizer/...>), so code that calls it is kept under this check.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARVELO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TARVELO_LEAK_CHECK 1
#endif
#endif
