#pragma once
// What a measured run reads of its own process on Linux: time since the kernel started it, CPU
// time of the calling thread and of the whole process, resident memory.

namespace bp::app {

// Seconds since the kernel started this process (10 ms resolution), so start-up time counts the
// dynamic loader and static initialisation too; -1 when unknown.
double SecondsSinceExec();
double ResidentMegabytes();
double ThreadCpuSeconds();
double ProcessCpuSeconds();

} // namespace bp::app
