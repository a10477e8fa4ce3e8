#pragma once

#include <atomic>
#include <cstddef>

// AddressSanitizer lets a program watch every allocation; the suite runs
// under it. The declaration is the sanitizer's own (allocator_interface.h,
// which not every compiler ships).
#if defined(__SANITIZE_ADDRESS__)
#define KAVOLINE_COUNTS_ALLOCATIONS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace KavolineTest {

// The bytes allocated on the heap while a counter lives: the memory a call
// asks for, whatever it gives back before it returns. Counts nothing in a
// build without AddressSanitizer; `available` tells.
class AllocationCounter
{
public:
    AllocationCounter()
    {
#ifdef KAVOLINE_COUNTS_ALLOCATIONS
        [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(&onAllocate, &onFree);
#endif
        counted() = 0;
        counting() = true;
    }
    ~AllocationCounter() { counting() = false; }

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    static bool available()
    {
#ifdef KAVOLINE_COUNTS_ALLOCATIONS
        return true;
#else
        return false;
#endif
    }

    size_t bytes() const { return counted(); }

private:
    static std::atomic<size_t>& counted()
    {
        static std::atomic<size_t> bytes{0};
        return bytes;
    }
    static std::atomic<bool>& counting()
    {
        static std::atomic<bool> on{false};
        return on;
    }
    static void onAllocate(const volatile void*, size_t size)
    {
        if (counting())
            counted() += size;
    }
    static void onFree(const volatile void*) {}
};

} // namespace KavolineTest
