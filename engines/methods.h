// Methods as data: the attributes (label and help in the method's own order, an explicitly empty
// help included, and the class entries a method sets) and the body's steps on the run.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "engines/runtime.h"
#include "host/attrs.h"

namespace engines::methods {

struct MethodAttrs {
  enum class Order : std::uint8_t { LabelOnly, LabelThenHelp, HelpThenLabel };
  Order order = Order::LabelOnly;
  std::string_view label{};
  std::string_view help{};  // "" is set as an empty help where the order names one
  std::span<const std::int32_t> classes{};  // set True, in this order, after clearing all
};

constexpr MethodAttrs Label(std::string_view label) { return {MethodAttrs::Order::LabelOnly, label, {}, {}}; }
constexpr MethodAttrs LabelHelp(std::string_view label, std::string_view help,
                                std::span<const std::int32_t> classes = {}) {
  return {MethodAttrs::Order::LabelThenHelp, label, help, classes};
}
constexpr MethodAttrs HelpLabel(std::string_view help, std::string_view label) {
  return {MethodAttrs::Order::HelpThenLabel, label, help, {}};
}

// A method's steps: the frame that makes the body's run, runs the body and takes its end through
// the abort check. The body is inlined there, so that its throw unwinds through no frame in between
// (the unwinder looks up every frame twice). The compiler holds back from inlining what would grow
// a frame's stack far beyond its own; the run, kept in this frame, is larger than any body's own
// variables, so every body is inlined here, however large (a build test checks that none stands
// apart). A body is a lambda without captures, or a function named with Body.
template <class Written>
void EndingInPlace(BodyDispatcher dispatch, const BodyCall& call) {
  BodyRun run(dispatch, call);
  try {
    Written{}(run);
  } catch (const BodyEnded&) {
    // The abort methods have run; the body ends without failure.
  }
}

template <Steps steps>
struct Body {
  [[gnu::always_inline]] void operator()(BodyRun& run) const { steps(run); }
};

struct Method {
  template <class Written>
    requires std::is_empty_v<Written> && std::default_initializable<Written> &&
             std::invocable<const Written&, BodyRun&>
  constexpr Method(MethodAttrs given, Written) : attrs(given), frame(&EndingInPlace<Written>) {}

  MethodAttrs attrs;
  BodyFrame frame;
};

// A method's label and help as host strings, made once for the catalogue and copied into every
// request (a long help text is shared, not copied).
struct MethodTexts {
  platform::Bstr label;
  platform::Bstr help;
};

// Fills Obj with the method's attributes, its texts given made, and returns Obj.
platform::ComPtr<host::IMethodAttrs> Build(const MethodAttrs& attrs, const MethodTexts& texts, Context context,
                                           platform::ComPtr<host::IMethodAttrs>& Obj);
// The same with the texts made for this call.
platform::ComPtr<host::IMethodAttrs> Build(const MethodAttrs& attrs, Context context,
                                           platform::ComPtr<host::IMethodAttrs>& Obj);

}  // namespace engines::methods
