#pragma once

#include <string>

namespace kavrin::pova::orlen {

// The selected location whose files the business and my-mobile-function catalogues read. The
// application delegate copies the session's codes here at start-up, and the area screen again
// when the user picks another area. Never stored in a file.
class CatalogModeSwitch {
public:
    static CatalogModeSwitch& Instance();

    const std::string& SubAreaCode() const { return subAreaCode_; }
    void SetSubAreaCode(std::string code) { subAreaCode_ = std::move(code); }
    const std::string& AreaCode() const { return areaCode_; }
    void SetAreaCode(std::string code) { areaCode_ = std::move(code); }

    // Both codes equal the built-in defaults (exact text equality).
    bool IsDefaultLocation() const;

    CatalogModeSwitch();

private:
    std::string subAreaCode_;
    std::string areaCode_;
};

}  // namespace kavrin::pova::orlen
