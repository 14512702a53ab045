/*
 * Turns nib XML into a tree of views wired to an owner object, or checks the same XML against the
 * class registry without creating objects. The entry points read and parse the text, then hand the
 * document to one walker, whose null or set owner decides between the two modes. The walker builds
 * the view tree first and notes owner outlets and actions on the way, and binds them only when the
 * tree is complete, so that a reference may point to an element further down. Both modes pass
 * through the same name checks, and a failed check leaves as a NibError that carries the nib's
 * name.
 */
#include "platform/ui/nib_loader.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <set>

#include "platform/base/folders.h"
#include "platform/ui/platform_classes.h"

namespace platform {

namespace {

constexpr const char* kRoot = "nib";
constexpr const char* kView = "view";
constexpr const char* kAction = "action";
constexpr const char* kOutlet = "outlet";

// One walk over a nib, either making and binding the objects (owner set) or only checking the
// names against the registry (owner null).
class NibWalker {
public:
    NibWalker(std::string nibName, Object* owner, const ClassInfo& ownerClass)
        : nibName_(std::move(nibName)), owner_(owner), ownerClass_(ownerClass) {}

    std::vector<std::shared_ptr<View>> Run(const pugi::xml_document& document) {
        auto root = document.child(kRoot);
        if (!root) Fail("the root element must be <nib>");
        // Relies on the platform classes being registered already, since the result is
        // dereferenced below without a test. Both text entry points register them before the walk.
        const ClassInfo* viewClass = ClassRegistry::Shared().Find("View");
        for (auto child : root.children()) {
            // Stray text between elements is a node of its own in pugixml, so anything that isn't
            // an element is passed over instead of being reported as unknown.
            if (child.type() != pugi::node_element) continue;
            std::string name = child.name();
            if (name == kView) {
                // Build returns null when only checking, so the list of top-level views then stays
                // empty.
                auto view = Build(child, *viewClass);
                if (view) topLevel_.push_back(view);
            } else if (name != kOutlet) {
                Fail("unknown element <" + name + "> at the top level");
            }
        }
        // Binding starts only now that ids_ holds the whole tree. An action on the first view can
        // therefore target the id of the last one.
        for (auto outlet : root.children(kOutlet)) BindObjectOutlet(outlet);
        for (const auto& pending : ownerOutlets_) BindOwnerOutlet(pending);
        for (const auto& pending : actions_) BindAction(pending);
        return topLevel_;
    }

    // Meaningful only after Run, which fills connected_ as it binds the owner's outlets.
    std::vector<std::string> UnconnectedOwnerOutlets() const {
        std::vector<std::string> missing;
        for (const auto& name : ownerClass_.AllOutlets()) {
            if (!connected_.count(name)) missing.push_back(name);
        }
        return missing;
    }

private:
    // An outlet attribute met during the walk, kept until the tree is complete. The value is null
    // when only checking.
    struct PendingOutlet {
        std::string name;
        std::shared_ptr<Object> value;
        std::string where;
    };
    // An action element met during the walk. The class is stored beside the view because a check
    // has no view to ask for its events.
    struct PendingAction {
        std::string event;
        std::string selector;
        std::string target;
        const ClassInfo* viewClass;
        std::shared_ptr<Object> view;
        std::string where;
    };

    [[noreturn]] void Fail(const std::string& message) const {
        throw NibError("nib " + nibName_ + ": " + message);
    }

    // Names an element for error messages by its tag, class and id, leaving out absent attributes:
    // a Button with id "send" gives <view class="Button" id="send">.
    std::string Where(const pugi::xml_node& node) const {
        std::string where = "<" + std::string(node.name());
        if (auto cls = node.attribute("class")) where += " class=\"" + std::string(cls.value()) + "\"";
        if (auto id = node.attribute("id")) where += " id=\"" + std::string(id.value()) + "\"";
        return where + ">";
    }

    // Makes one view and, by recursion, the views inside it. A view gets its attributes before its
    // children are built, and each child is complete with its own subtree before it is added to
    // its parent.
    std::shared_ptr<View> Build(const pugi::xml_node& node, const ClassInfo& viewClass) {
        std::string className = node.attribute("class").value();
        if (className.empty()) Fail(Where(node) + " has no class");
        const ClassInfo* info = ClassRegistry::Shared().Find(className);
        if (!info) Fail("unknown class '" + className + "'");
        if (!info->IsSubclassOf(viewClass)) Fail("class '" + className + "' is not a view");
        // Tested when checking too, so that a class which exists but can't be created fails there
        // as it would on loading.
        if (!info->CanCreate()) Fail("class '" + className + "' cannot be created by name");

        std::shared_ptr<View> view;
        if (owner_) view = std::dynamic_pointer_cast<View>(info->Create());
        std::string id = node.attribute("id").value();
        if (!id.empty()) {
            if (ids_.count(id)) Fail("the id '" + id + "' is used twice");
            // Entered even when the view is null: a check still needs the class behind an id to
            // look up outlets and actions on it.
            ids_[id] = {info, view};
        }
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name();
            // These three are handled apart from the loop, so they must not be looked up as
            // properties of the class.
            if (name == "class" || name == "id" || name == "outlet") continue;
            try {
                if (name == "frame") {
                    // Parsed in both modes, so an exception from parsing also surfaces in a check.
                    // Other values are read by their setters, which need a view, so for them a
                    // check covers only the property name.
                    Rect frame = nib_values::ParseRect(attribute.value());
                    if (view) view->SetFrame(frame);
                    continue;
                }
                const auto* setter = info->FindProperty(name);
                if (!setter) Fail(Where(node) + ": class " + className + " has no property '" + name + "'");
                if (view) (*setter)(*view, attribute.value());
            } catch (const NibError&) {
                // NibError is itself a std::exception, so it has to be caught first. Otherwise the
                // message from Fail above would be wrapped in a second nib prefix.
                throw;
            } catch (const std::exception& error) {
                Fail(Where(node) + ": property '" + name + "': " + error.what());
            }
        }
        if (auto outlet = node.attribute("outlet")) {
            ownerOutlets_.push_back({outlet.value(), view, Where(node)});
        }
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string name = child.name();
            if (name == kView) {
                auto subview = Build(child, viewClass);
                if (view) view->AddSubview(subview);
            } else if (name == kAction) {
                // The location is that of the enclosing view, so errors about an action name the
                // view it belongs to.
                actions_.push_back({child.attribute("event").value(), child.attribute("selector").value(),
                                    child.attribute("target").value(), info, view, Where(node)});
            } else {
                Fail("unknown element <" + name + "> in " + Where(node));
            }
        }
        return view;
    }

    const ClassInfo::OutletSetter& OutletOf(const ClassInfo& info, const std::string& name,
                                            const std::string& where) const {
        const auto* setter = info.FindOutlet(name);
        if (!setter) Fail(where + ": class " + info.Name() + " has no outlet '" + name + "'");
        return *setter;
    }

    void BindOwnerOutlet(const PendingOutlet& pending) {
        const auto& setter = OutletOf(ownerClass_, pending.name, pending.where);
        // Recorded before the owner test, because the list of unconnected outlets is wanted from a
        // check, where nothing is set.
        connected_.insert(pending.name);
        if (owner_) Set(setter, *owner_, pending.value, pending.where);
    }

    void Set(const ClassInfo::OutletSetter& setter, Object& object, const std::shared_ptr<Object>& value,
             const std::string& where) const {
        try {
            // Whatever the setter throws is turned into a NibError that says which element caused
            // it.
            setter(object, value);
        } catch (const std::exception& error) {
            Fail(where + ": " + error.what());
        }
    }

    void BindObjectOutlet(const pugi::xml_node& node) {
        std::string objectId = node.attribute("object").value();
        std::string name = node.attribute("name").value();
        std::string destination = node.attribute("destination").value();
        auto object = ids_.find(objectId);
        if (object == ids_.end()) Fail(Where(node) + ": no object with id '" + objectId + "'");
        auto target = ids_.find(destination);
        if (target == ids_.end()) Fail(Where(node) + ": no object with id '" + destination + "'");
        // The outlet is looked up on the class recorded for the id, which works without an object.
        const auto& setter = OutletOf(*object->second.info, name, Where(node));
        if (owner_) Set(setter, *object->second.object, target->second.object, Where(node));
    }

    void BindAction(const PendingAction& pending) {
        if (pending.event.empty() || pending.selector.empty())
            Fail(pending.where + ": an action needs event and selector");
        const auto* binder = pending.viewClass->FindEvent(pending.event);
        if (!binder)
            Fail(pending.where + ": class " + pending.viewClass->Name() + " has no event '" + pending.event +
                 "'");
        // Without a target attribute the action goes to the owner; with one, both the class and
        // the object come from the id.
        const ClassInfo* targetClass = &ownerClass_;
        std::shared_ptr<Object> target;
        if (!pending.target.empty()) {
            auto it = ids_.find(pending.target);
            if (it == ids_.end()) Fail(pending.where + ": no object with id '" + pending.target + "'");
            targetClass = it->second.info;
            target = it->second.object;
        }
        const auto* action = targetClass->FindAction(pending.selector);
        if (!action)
            Fail(pending.where + ": class " + targetClass->Name() + " has no action '" + pending.selector +
                 "'");
        // All names are verified by this point, and a check has no view to connect.
        if (!owner_) return;
        // The target is held weakly: a view must not keep its owner alive.
        std::weak_ptr<Object> weak = target ? std::weak_ptr<Object>(target) : owner_->weak_from_this();
        Object* raw = target ? target.get() : owner_;
        // Taken once, at binding time. An owner not held by a shared_ptr, such as one on the
        // stack, yields an expired weak pointer from the start, and this flag tells that case from
        // a target destroyed later.
        bool shared = !weak.expired();
        ClassInfo::ActionInvoker invoke = *action;
        (*binder)(*pending.view, [weak, raw, shared, invoke](Object* sender) {
            // Nothing tracks the lifetime here: such an owner must outlive every view that can
            // still raise the event.
            if (!shared) {
                invoke(*raw, sender);
                return;
            }
            // Once the target is gone the event is dropped. While the action runs, the locked
            // pointer keeps the target alive.
            if (auto object = weak.lock()) invoke(*object, sender);
        });
    }

    struct Named {
        const ClassInfo* info;
        std::shared_ptr<Object> object;
    };

    std::string nibName_;
    Object* owner_;
    // Held by reference, so the class info must outlive the walker.
    const ClassInfo& ownerClass_;
    std::vector<std::shared_ptr<View>> topLevel_;
    std::map<std::string, Named> ids_;
    std::vector<PendingOutlet> ownerOutlets_;
    std::vector<PendingAction> actions_;
    std::set<std::string> connected_;
};

// Turns a pugixml failure into a NibError with the offset at which parsing stopped.
pugi::xml_document Parse(const std::string& xml, const std::string& nibName) {
    pugi::xml_document document;
    auto result = document.load_string(xml.c_str());
    if (!result) {
        throw NibError("nib " + nibName + ": not well-formed XML at offset " + std::to_string(result.offset) +
                       ": " + result.description());
    }
    return document;
}

std::string ReadFile(const std::filesystem::path& path, const std::string& nibName) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw NibError("nib " + nibName + ": cannot read " + path.string());
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    std::fclose(file);
    return text;
}

// The walker looks up the owner's outlets and actions by class, so an owner without class info is
// refused before any view is made.
const ClassInfo& OwnerClass(const Object& owner, const std::string& nibName) {
    const auto* info = owner.Class();
    if (!info)
        throw NibError("nib " + nibName + ": the owner " + owner.ClassName() + " is not a registered class");
    return *info;
}

}  // namespace

// The name comes without its extension: "Main" becomes nibs/Main.nib.xml in the bundle folder.
std::filesystem::path NibLoader::PathFor(const std::string& name) {
    return Folders::Bundle() / "nibs" / (name + ".nib.xml");
}

std::vector<std::shared_ptr<View>> NibLoader::Load(const std::string& name, Object& owner) {
    return LoadText(ReadFile(PathFor(name), name), owner, name);
}

std::vector<std::shared_ptr<View>> NibLoader::LoadFile(const std::filesystem::path& path, Object& owner) {
    // Errors show the whole file name here, such as "Main.nib.xml", where Load shows just "Main".
    auto name = path.filename().string();
    return LoadText(ReadFile(path, name), owner, name);
}

std::vector<std::shared_ptr<View>> NibLoader::LoadText(const std::string& xml, Object& owner,
                                                       const std::string& nibName) {
    // Must come before the walk, which finds each class by name in the registry.
    RegisterPlatformClasses();
    auto document = Parse(xml, nibName);
    NibWalker walker(nibName, &owner, OwnerClass(owner, nibName));
    return walker.Run(document);
}

std::vector<std::string> NibLoader::Validate(const std::string& name, const ClassInfo& ownerClass) {
    return ValidateText(ReadFile(PathFor(name), name), ownerClass, name);
}

std::vector<std::string> NibLoader::ValidateText(const std::string& xml, const ClassInfo& ownerClass,
                                                 const std::string& nibName) {
    RegisterPlatformClasses();
    auto document = Parse(xml, nibName);
    // The null owner puts the walker in checking mode.
    NibWalker walker(nibName, nullptr, ownerClass);
    walker.Run(document);
    return walker.UnconnectedOwnerOutlets();
}

}  // namespace platform
