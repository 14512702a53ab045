#pragma once

#include <memory>
#include <string_view>

namespace kavrin::pova::orlen {

// The static field of a singleton catalogue. Catalogues without a Reset of their own are
// dropped through it by tests only.
template <class T>
std::shared_ptr<T>& CatalogSlot() {
    static std::shared_ptr<T> instance;
    return instance;
}

// The singletons that load once: stored before the file is read, so that a failing first load
// reaches the caller and leaves the (empty) catalogue in place; later calls return it without
// reading again until it is dropped.
template <class T>
std::shared_ptr<T> LoadOnce(std::string_view fileName) {
    std::shared_ptr<T>& slot = CatalogSlot<T>();
    if (slot) return slot;
    slot = std::make_shared<T>();
    std::shared_ptr<T> catalog = slot;
    catalog->Load(fileName);
    return catalog;
}

}  // namespace kavrin::pova::orlen
