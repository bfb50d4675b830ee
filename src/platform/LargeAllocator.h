#pragma once
// An allocator for the few arrays that can reach hundreds of megabytes (a
// sheet's cells, a grid file's bytes). A block of LargeBytes or more gets
// its own mapping, aligned to and advised for 2 MiB pages: the first touch
// of fresh memory is paid per page, and on a virtual machine 4 KiB pages
// made that most of a large file's load. Smaller blocks come from the heap.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace LargeMemory {
constexpr std::size_t PageBytes = 2 * 1024 * 1024;
constexpr std::size_t LargeBytes = 16 * PageBytes;

inline std::size_t Rounded(std::size_t bytes)
{
    return (bytes + PageBytes - 1) / PageBytes * PageBytes;
}

// A mapping of whole 2 MiB pages starting on a page boundary: mapped a page
// longer, then trimmed at both ends.
inline void* Map(std::size_t bytes)
{
    const std::size_t size = Rounded(bytes);
    void* mapped = ::mmap(nullptr, size + PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::size_t lead = (PageBytes - reinterpret_cast<std::uintptr_t>(start) % PageBytes) % PageBytes;
    if (lead > 0)
        ::munmap(start, lead);
    ::munmap(start + lead + size, PageBytes - lead);
    ::madvise(start + lead, size, MADV_HUGEPAGE);  // only advice: refused, it still works
    return start + lead;
}

inline void Unmap(void* p, std::size_t bytes)
{
    ::munmap(p, Rounded(bytes));
}
}  // namespace LargeMemory

template <typename T> struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LargeMemory::LargeBytes)
            return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(LargeMemory::Map(bytes));
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n * sizeof(T) < LargeMemory::LargeBytes)
            ::operator delete(p);
        else
            LargeMemory::Unmap(p, n * sizeof(T));
    }
    // A grown vector's new elements are default-initialised: a file's bytes
    // are read into their buffer, which is not zeroed first (a class's own
    // constructor still runs).
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const LargeAllocator<U>&) const { return true; }
};
