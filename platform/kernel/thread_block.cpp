/*
 * Finds the block through a pointer per kernel thread; while that is null, t_ownBlock serves,
 * created separately for each kernel thread.
 */
#include "platform/kernel/thread_block.h"

#include <utility>

namespace platform {

namespace {

thread_local ThreadBlock t_ownBlock;
thread_local ThreadBlock* t_fiberBlock = nullptr;

}  // namespace

ThreadBlock& CurrentThreadBlock() {
    ThreadBlock* fiber = t_fiberBlock;
    return fiber != nullptr ? *fiber : t_ownBlock;
}

ThreadBlock* SwapThreadBlock(ThreadBlock* block) { return std::exchange(t_fiberBlock, block); }

}  // namespace platform
