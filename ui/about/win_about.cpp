/*
 * Loads the About form, fills its labels from the given version and from what the preprocessor and
 * toolkit report, and connects its controls. Enter, the close shortcut and the Close button share
 * one handler that hides the window. Handlers are registered with pkg, which is also the scope of
 * the window.
 */
#include "ui/about/win_about.h"

#include "qt/toolkit.h"
#include "ui/about/help_page.h"
#include "ui/about/win_disclaimer.h"
#include "ui/forms/forms.h"
#include "util/panic.h"

namespace ui {

namespace {

constexpr const char* kProductName = "Zentrivo";

constexpr const char* architectureName() {
#if defined(__x86_64__)
  return "amd64";
#elif defined(__i386__)
  return "i386";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__arm__)
  return "armhf";
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
  return "ppc64el";
#elif defined(__s390x__)
  return "s390x";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#elif defined(__mips__) && defined(__LP64__)
  return "mips64el";
#else
  return "unknown";
#endif
}

#define ZENTRIVO_STR_(x) #x
// The extra step expands the argument first: with __GNUC__ as 12 this gives "12", while
// ZENTRIVO_STR_ alone would give "__GNUC__".
#define ZENTRIVO_STR(x) ZENTRIVO_STR_(x)

// Clang defines __GNUC__ as well, so it has to be tested first.
constexpr const char* compilerName() {
#if defined(__clang__)
  return "Clang " ZENTRIVO_STR(__clang_major__) "." ZENTRIVO_STR(__clang_minor__) "." ZENTRIVO_STR(
      __clang_patchlevel__);
#elif defined(__GNUC__)
  return "GCC " ZENTRIVO_STR(__GNUC__) "." ZENTRIVO_STR(__GNUC_MINOR__) "." ZENTRIVO_STR(
      __GNUC_PATCHLEVEL__);
#else
  return "unknown compiler";
#endif
}

}  // namespace

std::string envText() {
  return std::string(architectureName()) + "; " + compilerName() + "; Qt " + qt::DescribeVersion();
}

AboutWindow CreateAboutWindow(util::Ver32 version, const qt::Pkg& pkg) {
  AboutWindow w = qt::LoadWindow<AboutWidgets>(Form("aboutWindow"), qt::WinNoMinMax, {}, pkg);
  const qt::WindowBase window = w;
  auto hide = [window] { window.Hide(); };
  w.OnEnterKey(pkg, hide);
  w.OnCloseShortcut(pkg, hide);
  w.Widgets->Close.OnClick(pkg, hide);

  std::string title = w.Title();
  // Replaces the first "%s" only, 2 being its length; a title without one is kept.
  if (const auto at = title.find("%s"); at != std::string::npos) title.replace(at, 2, kProductName);
  w.SetTitle(title);
  w.Widgets->ProductName.SetText(kProductName);
  w.Widgets->Version.SetText(version.String());
  w.Widgets->Env.SetText(envText());
  w.Widgets->DisclaimerButton.OnClick(pkg, [pkg] { ShowDisclaimerWindow(pkg); });

  // The product page: a help page of our own, opened in the system browser.
  qt::Label page;
  // This label is no field of AboutWidgets, so it is found by name at run time, and failing to
  // find it panics.
  if (util::Err err = qt::reflectAssignChild(w, "productPage", "Label", &page)) {
    util::Panic(err->Error());
  }
  page.SetText("<a href=\"help\">Zentrivo ヘルプ</a>");
  // The link's target is not looked at: activating it opens the help page.
  page.connect("linkActivated(QString)", pkg, [] { OpenHelpPage(); });
  return w;
}

}  // namespace ui
