// The texts a method run shows: the part of a multilingual text in the run's language, prompts
// with their references expanded, and display formats.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/transcript.h"

namespace refhost {

// The part of a multilingual text ("Text|fr|Texte|de|Text") in a language: its own sections,
// else the untagged and English ones, else the first. Several sections of the language (a second
// English one after "|en zz|") stand one a line, joined by CR LF; no tag is ever shown.
std::string InLanguage(std::string_view text, std::string_view language);

// A value in a display format of a prompt ("4.3f", ".8E"). Only a plain conversion of one number
// is used, so that a text from the device can never make the formatting read what is not there;
// any other format, or a text, shows the value as a user reads it.
std::string Formatted(const Variant& value, const std::string& format);

// What a reference of a prompt stands for, in a display format (empty for none): nullopt leaves
// the reference as written.
using ReferenceValue = std::function<std::optional<std::string>(const std::string& ref, const std::string& format)>;

// A prompt with its references expanded: %0 to %9, %{ref} and either with a display format
// before it (%[4.2f]{0}); a ref of digits names an id of the prompt's list, any other a local.
std::string Expanded(std::string_view text, const ReferenceValue& valueOf);

// The parts of a text between separators, empty parts included.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace refhost
