#pragma once
// The stack traces of all threads of the process, for a fatal-error report:
// the calling (failing) thread's first, marked as such, then every other
// thread's, each headed by the thread's id and name and listing its frames as
// addresses with their file and offset (for addr2line).
//
// Another thread is asked for its frames with a reserved real-time signal,
// whose handler copies them into a buffer shared with the report; the report
// alone writes, one line at a time. A thread that blocks the signal, does not
// answer within 200 ms (1 s for all of them) or has ended meanwhile gets a
// line saying why its trace is missing instead, so the report always ends.

namespace ui {

// Installs the handler of the trace signal and unwinds once, which loads
// what unwinding needs (it may allocate the first time). Once, before any
// report.
void InstallThreadTraces();

// Writes the traces to standard error and to the crash log (-1: none) and a
// last line with their number and the time taken. Async-signal-safe; one
// report at a time.
void WriteThreadTraces(int log);

}  // namespace ui
