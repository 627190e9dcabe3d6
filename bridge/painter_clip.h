/* Clipping a painter of the varnel library (bridge/varnel.h, whose
 * conventions hold here): painting outside a rectangle, whole pixels
 * around it, and outside the clip already set (none: the whole device) is
 * dropped. A clip taken with QtPainterGetClip is set again by
 * QtPainterConsumeClip, which then frees it (with a null painter it only
 * frees it). */
#ifndef VARNEL_PAINTER_CLIP_H
#define VARNEL_PAINTER_CLIP_H

#include "bridge/varnel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _QtPainterClip _QtPainterClip;

VARNEL_API _QtPainterClip* QtPainterGetClip(_QtPainter* painter) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterClipRect(_QtPainter* painter, double x, double y, double width,
                                  double height) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterConsumeClip(_QtPainter* painter, _QtPainterClip* clip) VARNEL_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
