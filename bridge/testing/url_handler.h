#pragma once
// The desktop's handler of one URL scheme, replaced for a test: addresses
// that the library opens are recorded instead of starting a browser.

#include <memory>
#include <string>
#include <vector>

namespace varnel_testing {

class UrlHandler {
 public:
  // Handles the scheme ("https") until destroyed.
  explicit UrlHandler(const std::string& scheme);
  ~UrlHandler();
  UrlHandler(const UrlHandler&) = delete;
  UrlHandler& operator=(const UrlHandler&) = delete;

  // The addresses opened so far, in their encoded form.
  std::vector<std::string> urls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace varnel_testing
