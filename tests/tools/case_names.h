// Names of parameterised cases that say what the case is and stay the same
// from run to run: the words of a command line joined by '_', letters and
// digits kept and every other run of characters made one '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vx40::tool::test {

inline std::string case_name(const std::vector<std::string> &words)
{
    std::string name;
    bool separate = false;
    for (const std::string &word : words) {
        separate = !name.empty();
        for (const char c : word) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                if (separate)
                    name += '_';
                name += c;
                separate = false;
            } else {
                separate = !name.empty();
            }
        }
    }
    return name.empty() ? "NoArguments" : name;
}

// For a case with a member `arguments`, the command line.
struct ArgumentsName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return case_name(info.param.arguments);
    }
};

} // namespace vx40::tool::test
