// Errors: what the installed-apps tracker reports through its error callback, and ResponseFormat,
// the one answer format the catalogue service speaks.
#pragma once

#include <string_view>

enum class Errors { ALREDY_INSTALLED = 0, TIME_OUT = 1, XML_PARSE = 2, NOT_READY = 3, UNKNOWN = 4 };

enum class ResponseFormat { XML = 0 };

constexpr std::string_view ErrorName(Errors error) {
    switch (error) {
        case Errors::ALREDY_INSTALLED: return "ALREDY_INSTALLED";
        case Errors::TIME_OUT: return "TIME_OUT";
        case Errors::XML_PARSE: return "XML_PARSE";
        case Errors::NOT_READY: return "NOT_READY";
        case Errors::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}
