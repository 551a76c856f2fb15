#pragma once

// The threads of Qt's global pool, which the program's loops run on.
namespace PoolThreads {

// Ends every thread of the global pool (after the jobs running on it) and
// waits until the system has them gone, at most timeoutMs; false when some
// were still there then. A Qt thread is detached: its wait() returns before
// the thread has run its own exit clean-up, which frees the thread's Qt
// data through a key Qt deletes when it unloads at exit. A test's main that
// left the application object to end the pool let the process exit while
// those threads were still leaving, and a thread late to leave kept its
// data for good, which the leak check reports.
bool endAll(int timeoutMs = 5000);

// The pool's threads the system still runs (on Linux; 0 elsewhere).
int running();

} // namespace PoolThreads
