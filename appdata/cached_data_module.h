#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {

// The base of every per-subscriber cache of account data: one XML document in Documents,
// stamped with the subscriber it belongs to. A module never shows another subscriber's data
// (Load clears it) and never writes it (Save deletes the file instead). Main thread.
class CachedDataModule {
public:
    virtual ~CachedDataModule() = default;

    // The key of the owner field, the same in every cache file.
    static constexpr std::string_view kOwnerKey = "holder";

    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& Owner() const { return owner_; }
    void SetOwner(std::string owner) { owner_ = std::move(owner); }

    // Empties the module's values (each module says whether the owner goes too).
    virtual void Clear() = 0;
    // Reads the file's text into the module; the parsed message, or none when the module
    // refuses the data.
    virtual std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) = 0;
    // Puts the module's values into the message: fields of table 0, lists in table 1.
    virtual void Write(net::NetXmlMessage& message) = 0;

    // Writes the file (atomically, readable by its owner only) when the module belongs to the
    // logged-in subscriber, else deletes it. Errors reach the caller.
    void Save();
    // Reads the file, when there is one, into the module; clears the module when the file
    // belongs to somebody else. Errors are written to the console; what Parse had set stays.
    void Load();

    // The full path of the file in Documents. IOException for a file name that is not one
    // plain name (a separator, "..", an absolute path): such a name never becomes a path.
    std::string FilePath() const;
    static bool IsPlainFileName(std::string_view name);

private:
    std::string fileName_;
    std::string owner_;
};

}  // namespace kavrin::pova::orlen
