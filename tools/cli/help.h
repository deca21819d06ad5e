// The help texts of the tool and of each verb.
#pragma once

#include <string>
#include <string_view>

namespace vx40::tool {

// The tool's help for an empty verb.
std::string help_text(std::string_view verb);
std::string version_text();

} // namespace vx40::tool
