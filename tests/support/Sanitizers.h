#pragma once
// Whether this build runs under the address or memory sanitizer, whose
// shadow memory needs far more address space than any limit a test sets.

#if defined(__SANITIZE_ADDRESS__)
#define LANHE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define LANHE_SANITIZED 1
#endif
#endif

#ifdef LANHE_SANITIZED
constexpr bool AddressSpaceCanBeLimited = false;
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif
