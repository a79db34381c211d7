// XmlDocumentError: why a stored document could not be turned back into a record (not XML, another
// root, a value of the wrong kind). The record readers throw it; the preferences helpers catch it,
// log it and start a fresh record.
#pragma once

#include <stdexcept>
#include <string>

class XmlDocumentError : public std::runtime_error {
public:
    explicit XmlDocumentError(const std::string& what) : std::runtime_error(what) {}
};
