#pragma once
/* Opens an existing file for reading and writing, locked against every other
 * exclusive open of it, in this process or another, for as long as the
 * returned descriptor stays open. The descriptor is close-on-exec, so started
 * programs do not inherit the lock. On failure returns -1 (all bits set) and
 * writes a UTF-8 message, never empty, into message (size bytes, terminated,
 * cut at a character boundary). */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

int exclusive_open(const char* path, char* message, size_t size);

/* Takes the same lock on a descriptor already open for writing: 0, or -1
 * with errno (EAGAIN when another open of the file holds it). A file that
 * is about to take a document's name gets its lock this way first. */
int exclusive_lock(int fd);

#ifdef __cplusplus
}
#endif
