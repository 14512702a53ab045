#pragma once

#include <string>

namespace kavrin::pova::orlen {

// The data stamp (AppSettings::DataUpdateTime), which the update check sends so that only newer
// files are offered: set by an install, to the time its files stand for, and by a decline of the
// new files, to the moment of it. Saved at once; a save that fails is told in the diary alone: the
// stamp holds for this run, and the next save writes it. Whether it was saved.
bool StampData(const std::string& stamp);
// Sets the stamp back to its default, saved as StampData saves it, so that the next check offers
// every group: for data of which nothing says which files are new and which old. Whether it was
// saved: only then may what called for it go.
bool ResetDataStamp();

}  // namespace kavrin::pova::orlen
