/* The address handed to the bridge with every callback id: a plain C
 * function of the bridge's callback type, passing the id on to the
 * program's entry. */
#include <stdint.h>

void callback_caller_impl(uint64_t id);

void do_callback_caller_impl(uint64_t id) { callback_caller_impl(id); }
