#include "ui/typeset/expr_export_img.h"

#include <errno.h>
#include <fcntl.h>

#include <memory>
#include <utility>
#include <vector>

#include "qt/dialogs.h"
#include "qt/pkg.h"
#include "qt/text_services.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"
#include "util/system_error.h"

namespace ui {

namespace {

constexpr int kMargin = 10;

void showError(const util::Err& err) {
  qt::ShowMsgBox(qt::ErrorMB, qt::OK, qt::OK, "エラー", err->Error(), [](qt::MsgBoxBtn) {});
}

}  // namespace

util::Result<std::string> exportNode(Node& node, const Style& style, const PaintFunction& paint) {
  node.fontSize = FontSize::M;
  Layout(node, style.FontPalette);
  const int w = qt::Ceil(node.width) + 2 * kMargin;
  const int h = qt::Ceil(node.height) + 2 * kMargin;
  return paint(w, h, [&node, &style, w, h](qt::Painter painter) {
    qt::TempPkg scope;
    painter.SetStrokeColor(util::ColorRGB{0, 0, 0, 0}, scope);
    Render(node, kMargin, kMargin, nullptr, style, painter, w, h);
  });
}

util::Result<std::string> ExportImage(const ExprP& e, const Style& style,
                                      const PaintFunction& paint) {
  const NodeP node = ExprToNode2(e, nullptr);
  return exportNode(*node, style, paint);
}

util::Err WriteImageFile(const std::string& path, std::string_view bytes,
                         util::SystemCalls& calls) {
  // A zero byte would cut the path short and name another file.
  if (path.find('\0') != std::string::npos) return util::MakeSystemError("open " + path, EINVAL);
  const int fd =
      calls.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return util::MakeSystemError("open " + path, errno);
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Nothing written and no error says why: the device takes no more.
      const int code = n < 0 ? errno : ENOSPC;
      calls.close(fd);
      return util::MakeSystemError("write " + path, code);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // The descriptor is gone even when close fails: never retried.
  if (calls.close(fd) != 0) return util::MakeSystemError("close " + path, errno);
  return nullptr;
}

void SaveImage(const ExprP& e, const Style& style, std::string_view filterName,
               std::string_view extension, PaintFunction paint) {
  // Drawn now, with the style of the command: the style's fonts belong to
  // its scope, which a settings change could end while the dialog is open.
  auto image = std::make_shared<const util::Result<std::string>>(ExportImage(e, style, paint));
  qt::ShowFileDialog1(qt::SaveFileDialog, filterName, extension,
                      [image](const std::vector<std::string>& paths, bool accepted) {
                        if (!accepted || paths.empty()) return;
                        if (image->err) return showError(image->err);
                        if (util::Err err = WriteImageFile(paths.front(), image->value))
                          showError(err);
                      });
}

}  // namespace ui
