#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace layoutcheck {

// Exit codes of the checker.
constexpr int kAllPassed = 0;
constexpr int kSomethingFailed = 1;
constexpr int kBadUsage = 2;

// Runs `layoutcheck [--kind random|genie|pope|satan|tutorial] [--template FILE]... FILE...` on the
// arguments after the program name: checks each layout file against the level's layout rules, for the
// kind given or else the kind its file name tells, and against every template given. Prints one line
// "FILE:LINE: rule N: detail" per failure to `out` (LINE 0 where no line applies), and usage errors to
// `err`. Gives 0 when every file passes, 1 when any fails and 2 for bad usage.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace layoutcheck
