#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/runtime/object.h"

namespace platform {

// A failure to find or bind a class, outlet, action or property by name.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the platform knows of one registered class: its name, its superclass, how to create
// it, and its outlets, actions, properties and events by name. Outlets, actions and
// properties are looked up through the superclass chain.
class ClassInfo {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    using OutletSetter = std::function<void(Object& self, const std::shared_ptr<Object>& value)>;
    using ActionInvoker = std::function<void(Object& self, Object* sender)>;
    using PropertySetter = std::function<void(Object& self, std::string_view value)>;
    // Subscribes a handler to a named event of an object (a control's touch-up-inside, ...).
    using EventBinder = std::function<void(Object& self, std::function<void(Object* sender)> handler)>;

    const std::string& Name() const { return name_; }
    const ClassInfo* Superclass() const { return superclass_; }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::shared_ptr<Object> Create() const;

    // True when this class is `other` or derives from it.
    bool IsSubclassOf(const ClassInfo& other) const;

    // Declared by this class itself, in declaration order.
    const std::vector<std::string>& OwnOutlets() const { return outletOrder_; }
    const std::vector<std::string>& OwnActions() const { return actionOrder_; }
    const std::vector<std::string>& ExportedSelectors() const { return selectors_; }
    // Every outlet of this class and its superclasses, superclass first.
    std::vector<std::string> AllOutlets() const;

    const OutletSetter* FindOutlet(std::string_view name) const;
    const ActionInvoker* FindAction(std::string_view name) const;
    const PropertySetter* FindProperty(std::string_view name) const;
    const EventBinder* FindEvent(std::string_view name) const;

private:
    friend class ClassRegistry;
    template <class T>
    friend class ClassBuilder;

    std::string name_;
    const ClassInfo* superclass_ = nullptr;
    Factory factory_;
    std::map<std::string, OutletSetter, std::less<>> outlets_;
    std::vector<std::string> outletOrder_;
    std::map<std::string, ActionInvoker, std::less<>> actions_;
    std::vector<std::string> actionOrder_;
    std::map<std::string, PropertySetter, std::less<>> properties_;
    std::map<std::string, EventBinder, std::less<>> events_;
    std::vector<std::string> selectors_;
};

// Fluent registration of one class; returned by ClassRegistry::Register.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // An outlet bound to a shared_ptr member; the nib's object must be a V (or derive from it).
    template <class V, class C>
    ClassBuilder& Outlet(std::string name, std::shared_ptr<V> C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        std::string outlet = name;
        return Outlet(std::move(name), [member, outlet](T& self, const std::shared_ptr<Object>& value) {
            auto typed = std::dynamic_pointer_cast<V>(value);
            if (value && !typed) {
                throw RegistryError("outlet '" + outlet + "' of " + self.ClassName() + " cannot hold a " +
                                    value->ClassName());
            }
            self.*member = std::move(typed);
        });
    }

    // An outlet with its own setter (for a property setter, or a weak member).
    ClassBuilder& Outlet(std::string name,
                         std::function<void(T& self, const std::shared_ptr<Object>& value)> set) {
        AddName(info_.outletOrder_, name);
        info_.outlets_[std::move(name)] = [set = std::move(set)](Object& self,
                                                                 const std::shared_ptr<Object>& value) {
            set(Cast(self), value);
        };
        return *this;
    }

    // An action selector: a method taking the sender.
    template <class C>
    ClassBuilder& Action(std::string name, void (C::*method)(Object* sender)) {
        static_assert(std::is_base_of_v<C, T>);
        return Action(std::move(name), [method](T& self, Object* sender) { (self.*method)(sender); });
    }

    ClassBuilder& Action(std::string name, std::function<void(T& self, Object* sender)> invoke) {
        AddName(info_.actionOrder_, name);
        info_.actions_[std::move(name)] = [invoke = std::move(invoke)](Object& self, Object* sender) {
            invoke(Cast(self), sender);
        };
        return *this;
    }

    // A property that a nib may set from its text form.
    ClassBuilder& Property(std::string name, std::function<void(T& self, std::string_view value)> set) {
        info_.properties_[std::move(name)] = [set = std::move(set)](Object& self, std::string_view value) {
            set(Cast(self), value);
        };
        return *this;
    }

    // A named event that a nib may connect to an action.
    ClassBuilder& Event(std::string name,
                        std::function<void(T& self, std::function<void(Object*)> handler)> bind) {
        info_.events_[std::move(name)] = [bind = std::move(bind)](Object& self,
                                                                  std::function<void(Object*)> handler) {
            bind(Cast(self), std::move(handler));
        };
        return *this;
    }

    // Exported selectors are virtual methods of the class; their names are recorded so that
    // inspection and checks can list them.
    ClassBuilder& Selectors(std::initializer_list<std::string> names) {
        for (const auto& name : names) AddName(info_.selectors_, name);
        return *this;
    }

    const ClassInfo& Info() const { return info_; }

private:
    static T& Cast(Object& self) {
        auto* typed = dynamic_cast<T*>(&self);
        if (!typed)
            throw RegistryError("object of class " + self.ClassName() + " is not of the registered type");
        return *typed;
    }
    static void AddName(std::vector<std::string>& names, const std::string& name) {
        for (const auto& existing : names) {
            if (existing == name) return;
        }
        names.push_back(name);
    }

    ClassInfo& info_;
};

// The process-wide table of registered classes. Registration is the first step of start-up;
// afterwards the table is only read. A class is registered once: registering a name again
// replaces nothing and returns the existing entry's builder only when it is the same C++ type.
class ClassRegistry {
public:
    static ClassRegistry& Shared();

    // Registers T under `name` with the superclass registered as `superclass` (empty for a
    // root class). T is created by name when it is default-constructible and not abstract.
    template <class T>
    ClassBuilder<T> Register(const std::string& name, const std::string& superclass = "") {
        static_assert(std::is_base_of_v<Object, T>);
        ClassInfo::Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
        }
        return ClassBuilder<T>(Add(name, superclass, typeid(T), std::move(factory)));
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* FindByType(std::type_index type) const;
    // Throws RegistryError when the name is unknown or the class cannot be created by name.
    std::shared_ptr<Object> Create(std::string_view name) const;
    std::vector<const ClassInfo*> All() const;

private:
    ClassInfo& Add(const std::string& name, const std::string& superclass, std::type_index type,
                   ClassInfo::Factory factory);

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

}  // namespace platform
