/*
 * Parses SVG bytes through the bridge and leaves the renderer's deletion to a scope.
 */
#include "qt/svg_renderer.h"

#include "qt/bridge_objects.h"
#include "qt/native_text.h"

namespace qt {

Extent SvgRenderer::DefaultSize() const {
  Extent size;
  QtSvgRendererGetDefaultSize(ref, &size.width, &size.height);
  return size;
}

SvgRenderer CreateSvgRenderer(std::string_view bytes, const Pkg& pkg) {
  _QtSvgRenderer* r = QtCreateSvgRenderer(static_(bytes), byteCount(bytes));
  // Copies share one ref, so none may be used after pkg is disposed.
  return SvgRenderer{ownedBy(
      r, [](_QtSvgRenderer* x) { QtDeleteSvgRenderer(x); }, pkg)};
}

}  // namespace qt
