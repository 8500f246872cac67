#include "enginestep.h"

#include <cstdarg>
#include <cstdlib>
#include <unordered_set>

namespace {

struct EngineError
{
};

[[noreturn]] void throwEngineError(int, const char *, va_list)
{
    throw EngineError();
}

// Every block of step memory the engine holds, so that the ones a failed
// step dropped can still be freed. Never destroyed: the world goes at unload,
// after function statics may have been.
std::unordered_set<void *> &liveStepBlocks()
{
    static auto *blocks = new std::unordered_set<void *>;
    return *blocks;
}

void *allocBlock(dsizeint size)
{
    void *block = std::malloc(size);
    if (block)
        liveStepBlocks().insert(block);
    return block;
}

void *shrinkBlock(void *block, dsizeint, dsizeint newSize)
{
    void *moved = std::realloc(block, newSize);
    if (!moved)
        return block; // a failed shrink leaves the block as it was
    if (moved != block) {
        liveStepBlocks().erase(block);
        liveStepBlocks().insert(moved);
    }
    return moved;
}

void freeBlock(void *block, dsizeint)
{
    if (!block)
        return;
    liveStepBlocks().erase(block);
    std::free(block);
}

// The engine's handlers for the duration of one step, put back afterwards.
class HandlerScope
{
public:
    HandlerScope()
        : m_error(dGetErrorHandler()), m_debug(dGetDebugHandler())
    {
        dSetErrorHandler(throwEngineError);
        dSetDebugHandler(throwEngineError);
    }
    ~HandlerScope()
    {
        dSetErrorHandler(m_error);
        dSetDebugHandler(m_debug);
    }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

private:
    dMessageFunction *m_error;
    dMessageFunction *m_debug;
};

// The world whose step memory the manager tracks; the manager cannot tell
// one world's blocks from another's, so it serves one.
dWorldID trackedWorld = nullptr;

// The step's job scheduler. An unwound step leaves jobs queued in it that
// never run (a few hundred bytes each time); the scheduler goes on serving
// later steps, but asserts, aborting the process, when it is freed with jobs
// left, as the world's own one is when the world goes. So the tracked world
// steps with a scheduler of its own that is never freed. Only engine
// failures that the drag's checks did not foresee leave such jobs.
dThreadingImplementationID stepScheduler = nullptr;

// After a failed step: the world forgets its working memory (it makes it
// anew at the next step), and whatever the unwound stepper still held is
// freed here.
void recoverStepMemory(dWorldID world)
{
    dWorldCleanupWorkingMemory(world);
    if (world != trackedWorld)
        return;
    for (void *block : liveStepBlocks())
        std::free(block);
    liveStepBlocks().clear();
}

} // namespace

namespace EngineStep {

void prepareWorld(dWorldID world)
{
    if (!world || world == trackedWorld)
        return;
    trackedWorld = world;
    // Blocks made by another manager must not reach this one's free.
    dWorldCleanupWorkingMemory(world);
    dWorldStepMemoryFunctionsInfo functions;
    functions.struct_size = sizeof(functions);
    functions.alloc_block = allocBlock;
    functions.shrink_block = shrinkBlock;
    functions.free_block = freeBlock;
    dWorldSetStepMemoryManager(world, &functions);
    if (!stepScheduler)
        stepScheduler = dThreadingAllocateSelfThreadedImplementation();
    dWorldSetStepThreadingImplementation(world, dThreadingImplementationGetFunctions(stepScheduler),
                                         stepScheduler);
}

bool step(dWorldID world, dReal stepSize)
{
    bool ok = false;
    try {
        HandlerScope handlers;
        ok = dWorldStep(world, stepSize) != 0;
    } catch (const EngineError &) {
        recoverStepMemory(world);
        return false;
    }
    return ok;
}

int liveBlocks()
{
    return int(liveStepBlocks().size());
}

} // namespace EngineStep
