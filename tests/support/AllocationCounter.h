// Counts the heap allocations made through operator new while `counting` is on, so a test can
// pin that a steady frame, step or draw allocates nothing. Linking this replaces the global
// operator new of the test executable that uses it.
#pragma once
#include <atomic>

namespace testsupport {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace testsupport

using testsupport::allocations;
using testsupport::counting;
