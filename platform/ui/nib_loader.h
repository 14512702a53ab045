#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/class_registry.h"
#include "platform/ui/view.h"

namespace platform {

// A nib that cannot be read, or that names an unknown class, outlet, action, event or property.
class NibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Our own nib format, resources/nibs/<Name>.nib.xml in the bundle:
//
//   <nib>
//     <view class="KVNView" id="root" outlet="view" frame="0 0 320 460" backgroundColor="white">
//       <view class="TableView" outlet="tableView" frame="0 0 320 367" style="1"/>
//       <view class="Button" frame="20 380 280 37" title="Send">
//         <action event="touchUpInside" selector="OnSend:"/>
//       </view>
//     </view>
//     <outlet object="root" name="someOutlet" destination="id"/>
//   </nib>
//
// Elements: <view> (any registered class; nested views become subviews in order); attributes
// "class", "id", "outlet" (an outlet of the owner that gets this object), "frame" ("x y w h"),
// and any property of the class ("text", "tag", "hidden", ...). <action event selector
// [target]> connects an event of the enclosing view to an action of the owner (or of the
// object with that id). <outlet object name destination> binds an outlet of an object of the
// nib (not the owner) to another object.
class NibLoader {
public:
    // The file of a nib name in the bundle.
    static std::filesystem::path PathFor(const std::string& name);
    // Loads the nib, binds outlets and actions to the owner, returns the top-level views.
    static std::vector<std::shared_ptr<View>> Load(const std::string& name, Object& owner);
    static std::vector<std::shared_ptr<View>> LoadFile(const std::filesystem::path& path, Object& owner);
    static std::vector<std::shared_ptr<View>> LoadText(const std::string& xml, Object& owner,
                                                       const std::string& nibName = "nib");

    // Checks a nib against an owner class without making anything: every class, property,
    // event, outlet and action must exist. Returns the owner's outlets the nib leaves
    // unconnected. Throws NibError on the first fault.
    static std::vector<std::string> Validate(const std::string& name, const ClassInfo& ownerClass);
    static std::vector<std::string> ValidateText(const std::string& xml, const ClassInfo& ownerClass,
                                                 const std::string& nibName = "nib");
};

}  // namespace platform
