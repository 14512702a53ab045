#pragma once

#include <filesystem>

#include "tools/demo-service/demo_world.h"

// What the subscribers changed in the demo world, kept across restarts of the service: their
// subscriptions (the cancelled ones too, which their months' bills still charge), their hall
// bookings and the halls' ticket counters. One list file (XML form) in the service's data folder,
// replaced atomically after every change; without it the world is as it starts.
namespace halvex::demo {

class WorldFile {
public:
    explicit WorldFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The world as last saved, or as it starts when nothing was saved. std::runtime_error, naming
    // the file, when the file cannot be read. Rows of subscribers, businesses or halls the world
    // no longer has are left out.
    DemoWorld Load() const;
    // The file's errors reach the caller.
    void Save(const DemoWorld& world) const;
    static std::filesystem::path PathIn(const std::filesystem::path& folder);

private:
    std::filesystem::path folder_;
};

}  // namespace halvex::demo
