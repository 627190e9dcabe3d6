/* The interface header as a C11 program sees it (built with -pedantic
 * -Werror as part of the tests). */
#include "bridge/varnel.h"

int varnel_header_check(void);

int varnel_header_check(void) {
  _QtString* s = QtNewStringUTF8("c", -1);
  int size = QtByteArrayGetSize(0);
  QtDeleteString(s);
  return size + QtEvent_Paint;
}
