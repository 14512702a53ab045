/*
 * Keeps one entry per registered class, found by name or by C++ type, and answers lookups of its
 * outlets, actions, properties and events. Add creates the entry, and the builder in the header
 * then fills it through the returned reference. A member lookup climbs from the class to its
 * superclasses, so the nearest declaration wins. Entries are held by unique_ptr and are not
 * removed, so pointers handed out stay valid as the table grows.
 */
#include "platform/runtime/class_registry.h"

namespace platform {

std::shared_ptr<Object> ClassInfo::Create() const {
    // The factory is empty when the type is abstract or not default-constructible, as decided in
    // Register.
    if (!factory_) throw RegistryError("class " + name_ + " cannot be created by name");
    return factory_();
}

bool ClassInfo::IsSubclassOf(const ClassInfo& other) const {
    for (const auto* info = this; info; info = info->superclass_) {
        // Comparing addresses is enough, as the registry holds a single entry for each class.
        if (info == &other) return true;
    }
    return false;
}

std::vector<std::string> ClassInfo::AllOutlets() const {
    std::vector<std::string> names;
    if (superclass_) names = superclass_->AllOutlets();
    for (const auto& name : outletOrder_) {
        bool seen = false;
        // A redeclared outlet keeps its superclass position: inherited a, b and own b, c give a,
        // b, c.
        for (const auto& existing : names) seen = seen || existing == name;
        if (!seen) names.push_back(name);
    }
    return names;
}

const ClassInfo::OutletSetter* ClassInfo::FindOutlet(std::string_view name) const {
    for (const auto* info = this; info; info = info->superclass_) {
        // The pointer leads into the map's own node, so it stays good while other outlets are
        // added.
        if (auto it = info->outlets_.find(name); it != info->outlets_.end()) return &it->second;
    }
    return nullptr;
}

const ClassInfo::ActionInvoker* ClassInfo::FindAction(std::string_view name) const {
    for (const auto* info = this; info; info = info->superclass_) {
        if (auto it = info->actions_.find(name); it != info->actions_.end()) return &it->second;
    }
    return nullptr;
}

const ClassInfo::PropertySetter* ClassInfo::FindProperty(std::string_view name) const {
    for (const auto* info = this; info; info = info->superclass_) {
        if (auto it = info->properties_.find(name); it != info->properties_.end()) return &it->second;
    }
    return nullptr;
}

const ClassInfo::EventBinder* ClassInfo::FindEvent(std::string_view name) const {
    for (const auto* info = this; info; info = info->superclass_) {
        if (auto it = info->events_.find(name); it != info->events_.end()) return &it->second;
    }
    return nullptr;
}

ClassRegistry& ClassRegistry::Shared() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::Add(const std::string& name, const std::string& superclass, std::type_index type,
                              ClassInfo::Factory factory) {
    std::lock_guard lock(mutex_);
    if (name.empty()) throw RegistryError("a class needs a registered name");
    const ClassInfo* super = nullptr;
    if (!superclass.empty()) {
        auto it = byName_.find(superclass);
        // A superclass has to be registered before its subclasses, which also means the chain
        // cannot form a loop.
        if (it == byName_.end()) {
            throw RegistryError("class " + name + ": superclass " + superclass + " is not registered");
        }
        super = it->second.get();
    }
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering the same class again (several test fixtures, a second start-up) is
        // harmless; two types under one name is a fault.
        auto typeIt = byType_.find(type);
        // A repeat passes only if both the type and the superclass match the existing entry; the
        // new factory is then ignored and the first one stays.
        if (typeIt == byType_.end() || typeIt->second != it->second.get() ||
            it->second->superclass_ != super) {
            throw RegistryError("class name " + name + " is already registered for another class");
        }
        return *it->second;
    }
    // The name is new at this point, but the type may already be known under another one; refusing
    // that keeps a single name for each type.
    if (auto typeIt = byType_.find(type); typeIt != byType_.end()) {
        throw RegistryError("class " + name + " is already registered as " + typeIt->second->Name());
    }
    auto info = std::make_unique<ClassInfo>();
    info->name_ = name;
    info->superclass_ = super;
    info->factory_ = std::move(factory);
    // Taken before the move below empties info; the type map refers to the entry without owning
    // it.
    auto* raw = info.get();
    byName_.emplace(name, std::move(info));
    byType_.emplace(type, raw);
    return *raw;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::FindByType(std::type_index type) const {
    std::lock_guard lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::shared_ptr<Object> ClassRegistry::Create(std::string_view name) const {
    const auto* info = Find(name);
    if (!info) throw RegistryError("unknown class '" + std::string(name) + "'");
    // Find has released the lock by now, so a constructor run by the factory may use the registry
    // itself without a dead-lock.
    return info->Create();
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::lock_guard lock(mutex_);
    std::vector<const ClassInfo*> all;
    // The map is sorted, so the result comes in name order rather than in order of registration.
    for (const auto& [name, info] : byName_) all.push_back(info.get());
    return all;
}

}  // namespace platform
