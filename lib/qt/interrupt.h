#pragma once
// Ending the event loop on an interrupt. A watcher thread waits for the
// interrupt signal and handles the first one; the signal handler itself only
// wakes the watcher. The handler is installed for one delivery: a second
// interrupt, while the program fails to quit, ends it the default way.
//
// The program keeps the standard streams it inherited, so Ctrl+C in the
// terminal that started it arrives here as an interrupt signal.

namespace qt {

// Writes "Interrupt signal received, exiting event loop..." to standard
// error and schedules Exit with 0. Any thread.
void handleInterrupt();

// Installs the signal handler and starts the watcher (Init does, once).
void startInterruptWatcher();

// Restores the signal's earlier handling, stops the watcher and waits for
// it (Dispose does). Nothing when it is not running.
void stopInterruptWatcher();

}  // namespace qt
