#pragma once
// Memory for components and scene objects, kept by size: blocks of one size are cut in order from
// chunks of their own, and a freed block goes to the next request of that size. Things made one
// after another (the parts of a crowd's pets, copied from one template) then lie side by side in
// the order the frame walks them, so a walk over thousands of them reads memory in order instead
// of one scattered line per call. Chunks stay until exit.
//
// Under the address sanitizer every block comes from the global allocator, so it still sees each
// one on its own.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HR_POOL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HR_POOL_BLOCKS 0
#endif
#endif
#ifndef HR_POOL_BLOCKS
#define HR_POOL_BLOCKS 1
#endif

namespace hr::blockpool {

// Blocks up to this size are pooled; larger ones come from the global allocator.
inline constexpr std::size_t kLargestPooled = 1024;
// Every pooled block is aligned to this; blocks whose size is a multiple of 64 to 64.
inline constexpr std::size_t kGranule = 16;

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

}  // namespace hr::blockpool
