#pragma once
// CaseName: readable names for table-driven cases, from the case's `what` text.

#include <cctype>
#include <gtest/gtest.h>
#include <string>

struct CaseName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        std::string name = std::to_string(info.index) + "_";
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};
