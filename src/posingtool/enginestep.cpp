#include "enginestep.h"

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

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

// The step's job scheduler. The engine splits a step into calls that wait
// for one another and hands them to a scheduler; its own one loses the calls
// that were under way when a step unwinds (they are neither run nor freed,
// and it aborts when freed with calls left). This one runs every call on
// the calling thread, owns every call record it made, and can drop them all
// after a failed step.
class StepScheduler
{
public:
    struct Wait
    {
        bool signalled = false;
    };

    struct Call
    {
        // Outstanding dependencies; one more while the call runs, so that
        // the calls it posts on itself keep it from completing early.
        ddependencycount_t dependencies = 0;
        Call *dependent = nullptr;
        Wait *wait = nullptr;
        int *faultOut = nullptr;
        int fault = 0;
        bool started = false;
        dThreadedCallFunction *function = nullptr;
        void *context = nullptr;
        dcallindex_t index = 0;
    };

    // Never destroyed: the world goes at unload, after function statics may
    // have been.
    static StepScheduler *instance()
    {
        static auto *scheduler = new StepScheduler;
        return scheduler;
    }

    const dThreadingFunctionsInfo *functions() const { return &m_functions; }
    dThreadingImplementationID id() { return reinterpret_cast<dThreadingImplementationID>(this); }

    // After an unwound step: every call record is free again.
    void dropAll()
    {
        m_ready.clear();
        m_free.clear();
        for (const std::unique_ptr<Call> &call : m_calls)
            m_free.push_back(call.get());
    }

    // Calls posted and not yet completed.
    int pending() const { return int(m_calls.size() - m_free.size()); }

private:
    StepScheduler()
    {
        m_functions.struct_size = sizeof(m_functions);
        m_functions.alloc_mutex_group = allocMutexGroup;
        m_functions.free_mutex_group = freeMutexGroup;
        m_functions.lock_group_mutex = lockMutex;
        m_functions.unlock_group_mutex = lockMutex;
        m_functions.alloc_call_wait = allocWait;
        m_functions.reset_call_wait = resetWait;
        m_functions.free_call_wait = freeWait;
        m_functions.post_call = post;
        m_functions.alter_call_dependencies_count = alter;
        m_functions.wait_call = waitFor;
        m_functions.retrieve_thread_count = threadCount;
        m_functions.preallocate_resources_for_calls = preallocate;
    }

    static StepScheduler *self(dThreadingImplementationID impl) { return reinterpret_cast<StepScheduler *>(impl); }

    Call *newCall()
    {
        if (m_free.empty()) {
            m_calls.push_back(std::make_unique<Call>());
            return m_calls.back().get();
        }
        Call *call = m_free.back();
        m_free.pop_back();
        *call = Call();
        return call;
    }

    // A call has returned (or a dependency of it has completed): one
    // dependency fewer; at none it becomes ready or, having run, completes
    // and passes that on to the call that depends on it.
    void release(Call *call)
    {
        while (call) {
            if (--call->dependencies != 0)
                return;
            if (!call->started) {
                m_ready.push_back(call);
                return;
            }
            if (call->faultOut)
                *call->faultOut = call->fault;
            if (call->wait)
                call->wait->signalled = true;
            Call *dependent = call->dependent;
            if (dependent && call->fault)
                dependent->fault = 1;
            m_free.push_back(call);
            call = dependent;
        }
    }

    void runReady()
    {
        while (!m_ready.empty()) {
            Call *call = m_ready.back();
            m_ready.pop_back();
            call->started = true;
            call->dependencies = 1;
            const int ok = call->function(call->context, call->index, reinterpret_cast<dCallReleaseeID>(call));
            if (!ok)
                call->fault = 1;
            release(call);
        }
    }

    // No second thread ever runs a call: the groups' mutexes need no lock.
    static dMutexGroupID allocMutexGroup(dThreadingImplementationID, dmutexindex_t, const char *const *)
    {
        static char group;
        return reinterpret_cast<dMutexGroupID>(&group);
    }
    static void freeMutexGroup(dThreadingImplementationID, dMutexGroupID) {}
    static void lockMutex(dThreadingImplementationID, dMutexGroupID, dmutexindex_t) {}

    static dCallWaitID allocWait(dThreadingImplementationID)
    {
        return reinterpret_cast<dCallWaitID>(new Wait);
    }
    static void resetWait(dThreadingImplementationID, dCallWaitID wait)
    {
        reinterpret_cast<Wait *>(wait)->signalled = false;
    }
    static void freeWait(dThreadingImplementationID, dCallWaitID wait)
    {
        delete reinterpret_cast<Wait *>(wait);
    }

    static void post(dThreadingImplementationID impl, int *faultOut, dCallReleaseeID *outReleasee,
                     ddependencycount_t dependencies, dCallReleaseeID dependent, dCallWaitID wait,
                     dThreadedCallFunction *function, void *context, dcallindex_t index, const char *)
    {
        StepScheduler *scheduler = self(impl);
        Call *call = scheduler->newCall();
        call->dependencies = dependencies;
        call->dependent = reinterpret_cast<Call *>(dependent);
        call->wait = reinterpret_cast<Wait *>(wait);
        call->faultOut = faultOut;
        call->function = function;
        call->context = context;
        call->index = index;
        if (outReleasee)
            *outReleasee = reinterpret_cast<dCallReleaseeID>(call);
        if (dependencies == 0)
            scheduler->m_ready.push_back(call);
    }

    static void alter(dThreadingImplementationID impl, dCallReleaseeID target, ddependencychange_t change)
    {
        Call *call = reinterpret_cast<Call *>(target);
        call->dependencies = ddependencycount_t(ddiffint(call->dependencies) + change);
        if (call->dependencies == 0)
            self(impl)->m_ready.push_back(call);
    }

    static void waitFor(dThreadingImplementationID impl, int *outStatus, dCallWaitID wait,
                        const dThreadedWaitTime *, const char *)
    {
        self(impl)->runReady();
        if (outStatus)
            *outStatus = reinterpret_cast<Wait *>(wait)->signalled ? 1 : 0;
    }

    static unsigned threadCount(dThreadingImplementationID)
    {
        return 0; // no threads of its own
    }

    static int preallocate(dThreadingImplementationID impl, ddependencycount_t calls)
    {
        StepScheduler *scheduler = self(impl);
        while (scheduler->m_calls.size() < calls) {
            scheduler->m_calls.push_back(std::make_unique<Call>());
            scheduler->m_free.push_back(scheduler->m_calls.back().get());
        }
        scheduler->m_ready.reserve(calls);
        return 1;
    }

    dThreadingFunctionsInfo m_functions{};
    std::vector<std::unique_ptr<Call>> m_calls;
    std::vector<Call *> m_free;
    std::vector<Call *> m_ready;
};

// After a failed step: the world forgets its working memory (it makes it
// anew at the next step), and whatever the unwound stepper still held is
// freed here.
void recoverStepMemory(dWorldID world)
{
    dWorldCleanupWorkingMemory(world);
    if (world != trackedWorld)
        return;
    StepScheduler::instance()->dropAll();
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
    StepScheduler *scheduler = StepScheduler::instance();
    dWorldSetStepThreadingImplementation(world, scheduler->functions(), scheduler->id());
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

int pendingCalls()
{
    return StepScheduler::instance()->pending();
}

} // namespace EngineStep
