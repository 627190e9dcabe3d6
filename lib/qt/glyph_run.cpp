/*
 * Makes raw fonts and glyph runs through the bridge and ties their deletion to the caller's scope;
 * the handles are plain pointers.
 */
#include "qt/glyph_run.h"

#include "qt/bridge_objects.h"
#include "qt/native_text.h"

namespace qt {

RawFont CreateRawFont(std::string_view bytes, double pixelSize, const Pkg& pkg) {
  _QtRawFont* font = QtCreateRawFont(static_(bytes), byteCount(bytes), pixelSize);
  return RawFont{ownedBy(
      font, [](_QtRawFont* f) { QtDeleteRawFont(f); }, pkg)};
}

Rect GlyphRun::BoundingRect() const {
  Rect r;
  QtGlyphRunGetBoundingRect(ref, &r.x, &r.y, &r.width, &r.height);
  return r;
}

void GlyphRun::SetStrikeOut(bool on) const {
  QtGlyphRunSetStrikeOut(ref, on ? 1 : 0);
}

GlyphRun CreateGlyphRun(std::string_view text, RawFont font, const Pkg& pkg) {
  _QtGlyphRun* run;
  {
    // The native string serves only the creating call, so it gets a scope that ends with this
    // block instead of staying in pkg.
    TempPkg tmp;
    run = QtCreateGlyphRun(makeString(text, tmp), font.ref);
  }
  return GlyphRun{ownedBy(
      run, [](_QtGlyphRun* r) { QtDeleteGlyphRun(r); }, pkg)};
}

}  // namespace qt
