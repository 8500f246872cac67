#pragma once

#include <ode/ode.h>

// Stepping the physics world without letting an engine failure take the
// process down or leak.
//
// The engine reports a broken state (a quaternion that no longer normalises,
// a bad argument) through its error and debug handlers and aborts the process
// when a handler returns, so the only way to survive is to leave the handler
// by an exception. That exception unwinds through the engine's stepper, which
// then never hands its working memory back to the world: every caught error
// used to lose the stepper's arena (tens of kilobytes). The drag checks what
// it hands the engine so that this path is not taken; when it is taken
// anyway, the world's step memory comes from a manager that knows every
// block it gave out, so that after the failure the world's working memory is
// dropped and the blocks the stepper lost are freed as well; and the world
// steps with a call scheduler of our own that runs the step's calls on this
// thread and drops the ones an unwound step left (the engine's own scheduler
// loses them, and aborts when freed with calls left).
namespace EngineStep {

// Puts the world's step memory under the tracking manager. Called once for
// the shared world, right after it is made and before its first step. One
// world at a time: a world prepared later takes the place of the first,
// which must be gone by then.
void prepareWorld(dWorldID world);

// One dWorldStep. False when the engine reported an error (its working memory
// is then released, nothing is lost) or could not get its memory.
bool step(dWorldID world, dReal stepSize);

// Blocks of step memory the engine holds now; for the soak that watches the
// error path.
int liveBlocks();
// Calls of a step posted and not completed; none between steps.
int pendingCalls();

} // namespace EngineStep
