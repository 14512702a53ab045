/*
 * Starts the shared location selection on the built-in default codes, so until a setter changes
 * one, IsDefaultLocation holds and the location-keyed lists read their plain base file.
 */
#include "appdata/catalog_mode_switch.h"

#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

CatalogModeSwitch::CatalogModeSwitch()
    : subAreaCode_(catalog_texts::kDefaultSubAreaCode), areaCode_(catalog_texts::kDefaultAreaCode) {}

CatalogModeSwitch& CatalogModeSwitch::Instance() {
    static CatalogModeSwitch instance;
    return instance;
}

bool CatalogModeSwitch::IsDefaultLocation() const {
    return subAreaCode_ == catalog_texts::kDefaultSubAreaCode && areaCode_ == catalog_texts::kDefaultAreaCode;
}

}  // namespace kavrin::pova::orlen
