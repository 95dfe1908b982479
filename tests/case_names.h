// Names for the cases of a parameterised test that stay the same from build to build and read
// well in ctest's list: the case's number and what it is, as its PrintTo writes it, in the
// letters, digits and underscores a test's name may hold ("3_Person_Hard_84_true"), cut short.
//
//   INSTANTIATE_TEST_SUITE_P(Table, ATest, testing::ValuesIn(kCases), NameEachCase());
//
// A case type without a PrintTo would print as its raw bytes, which change from build to
// build; its name is then refused at once (the test program stops while it lists its tests),
// so every case type gets a PrintTo.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

struct NameEachCase {
    static constexpr std::size_t kLongest = 48;

    template <typename T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        const std::string printed = testing::PrintToString(info.param);
        if (printed.find("-byte object <") != std::string::npos) {
            std::fprintf(stderr, "case %zu is of a type without PrintTo: its name would be %s\n",
                         info.index, printed.c_str());
            std::abort();
        }
        std::string name = std::to_string(info.index);
        bool gap = true;
        for (char c : printed) {
            if (name.size() >= kLongest) break;
            if (std::isalnum(static_cast<unsigned char>(c))) {
                if (gap) name += '_';
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name;
    }
};
