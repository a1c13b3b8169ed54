// A user whose answer a prompt may refuse: the first refusal is kept, to be reported as bad input
// once the run is over.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "refhost/user.h"

namespace ddhost {

class AnsweringUser : public refhost::User {
 public:
  const std::optional<std::string>& Refusal() const { return refusal_; }

 protected:
  void Keep(std::string refusal) {
    if (!refusal_) refusal_ = std::move(refusal);
  }

 private:
  std::optional<std::string> refusal_;
};

}  // namespace ddhost
