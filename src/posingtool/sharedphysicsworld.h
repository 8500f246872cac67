#pragma once

#include <ode/ode.h>

// The one physics world of the process, made when the library loads (zero
// gravity, the engine's default error reduction and force mixing) and
// destroyed when it unloads.
extern dWorldID sharedPhysicsWorld;
