// Host-call transcripts with object numbers made relative: the first VarType the transcript
// names is VarType@1, the next one VarType@2, whatever the host numbered them.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Compiled once in the test support library: its regular expression is costly to compile.
std::vector<std::string> Relative(const std::vector<std::string>& lines);

}  // namespace testing_support
