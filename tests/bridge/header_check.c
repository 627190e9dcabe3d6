/* The interface headers as a C11 program sees them (built with -pedantic
 * -Werror as part of the tests). */
#include "bridge/painter_clip.h"
#include "bridge/varnel.h"

int varnel_header_check(void);

int varnel_header_check(void) {
  _QtString* s = QtNewStringUTF8("c", -1);
  int size = QtByteArrayGetSize(0);
  QtDeleteString(s);
  return size + QtEvent_Paint;
}
