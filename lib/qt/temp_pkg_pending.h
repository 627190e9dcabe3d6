#pragma once
// Stand-in until the scope header has its own temporary scope.

#include "qt/pkg.h"

namespace qt {

class TempPkg {
 public:
  TempPkg() : created_(CreatePkg()) {}
  ~TempPkg() { created_.dispose(); }
  TempPkg(const TempPkg&) = delete;
  TempPkg& operator=(const TempPkg&) = delete;

  operator const Pkg&() const { return created_.pkg; }  // NOLINT: used as a Pkg

 private:
  CreatedPkg created_;
};

}  // namespace qt
