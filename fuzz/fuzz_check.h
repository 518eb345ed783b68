// What a fuzz target does when a property fails: say which, then abort so that
// libFuzzer keeps the input as a crash. The line goes where the sanitizers
// report, which stays open when the fuzzer closes the program's standard error.
#pragma once

#include <cstdlib>
#include <sanitizer/common_interface_defs.h>
#include <string>

inline void Require(bool holds, const char *property) {
    if (!holds) {
        __sanitizer_report_error_summary((std::string("property broken: ") + property).c_str());
        std::abort();
    }
}
