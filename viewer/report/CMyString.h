// A cell text of tables and text groups.
#pragma once

#include <string>

class CMyString : public std::string {
public:
    using std::string::string;
    CMyString() = default;
    CMyString(const std::string &s) : std::string(s) {}
    CMyString(std::string &&s) : std::string(std::move(s)) {}
    virtual ~CMyString();

    // At least one digit, at most one ".", at most one sign and only as the
    // first character, any number of ","; nothing else.
    bool IsNumber() const;
};
